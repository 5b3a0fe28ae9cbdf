/*
 * Writes analytics events as timestamped lines to a local file. The file is opened by the first
 * event and then kept open until Shutdown or a failed write. Session and recording are separate:
 * Start only checks and stores the key, while LogEvent depends on the consent flag and the file.
 * All calls share one static Client.
 */
#include "engine/platform/AnalyticsClient.h"

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace engine {
namespace {

struct Client {
    bool started = false;
    bool eventLogging = true;
    bool reportCrashes = false;
    std::string key;
    std::ofstream file;
    std::filesystem::path openPath;
    // Shared by open and write failures: after the first message both stay silent until Shutdown
    // resets it.
    bool failureLogged = false;
};

Client& TheClient() {
    static Client client;
    return client;
}

bool IsWellFormedKey(std::string_view key) {
    return key.size() == AnalyticsClient::kKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below a second: 1700000000042 ms leaves 42, printed as
    // ".042Z".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// The backslash is escaped too, so a typed "\n" (two characters) and a real line break stay
// distinguishable. Other control bytes get two hex digits, as 0x1b becomes "\x1b".
void AppendEscaped(std::string& out, std::string_view name) {
    for (char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters; the cast lets them through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
}

// An open file is kept even if DataDir changes meanwhile. After a failure each later event tries
// again; only the message is limited to one.
bool OpenFile(Client& client) {
    if (client.file.is_open()) return true;
    client.openPath = AnalyticsClient::EventsFilePath();
    client.file.open(client.openPath, std::ios::out | std::ios::app | std::ios::binary);
    if (client.file.is_open()) return true;
    if (!client.failureLogged) {
        Log::Error("Analytics: cannot open the events file " + client.openPath.string() +
                   "; events are not recorded");
        client.failureLogged = true;
    }
    client.file.clear();
    return false;
}

} // namespace

bool AnalyticsClient::Start(std::string_view accountKey, bool reportCrashes) {
    Client& client = TheClient();
    if (!IsWellFormedKey(accountKey)) {
        Log::Warning(
            accountKey.empty()
                ? "Analytics: no account key is set; the session is not started"
                : "Analytics: the account key is not 20 capital letters and digits; the session is not "
                  "started");
        return false;
    }
    client.key.assign(accountKey);
    client.reportCrashes = reportCrashes;
    client.started = true;
    return true;
}

bool AnalyticsClient::IsStarted() {
    return TheClient().started;
}

bool AnalyticsClient::LogEvent(std::string_view name) {
    Client& client = TheClient();
    // Consent is tested first, so with recording off the file is not even created.
    if (!client.eventLogging || !OpenFile(client)) return false;
    std::string line = UtcNow();
    line += '\t';
    AppendEscaped(line, name);
    line += '\n';
    client.file.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushing before the test matters: a full disk may show up only when the buffered bytes are
    // written out.
    client.file.flush();
    if (client.file) return true;
    if (!client.failureLogged) {
        Log::Error("Analytics: cannot write to the events file " + client.openPath.string());
        client.failureLogged = true;
    }
    // Closing makes the next event reopen the file, so recording resumes once the cause has gone.
    client.file.close();
    client.file.clear();
    return false;
}

void AnalyticsClient::SetEventLogging(bool enabled) {
    TheClient().eventLogging = enabled;
}

bool AnalyticsClient::EventLogging() {
    return TheClient().eventLogging;
}

std::filesystem::path AnalyticsClient::EventsFilePath() {
    return DataDir::Get() / kFileName;
}

void AnalyticsClient::Shutdown() {
    Client& client = TheClient();
    client.file.close();
    // Closing a file that was never opened sets the fail bit, hence the clear. The consent flag is
    // not touched, so it carries over to the next session.
    client.file.clear();
    client.started = false;
    client.key.clear();
    client.failureLogged = false;
}

} // namespace engine
