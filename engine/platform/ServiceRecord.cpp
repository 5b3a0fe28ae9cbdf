/*
 * Appends one timestamped, tab-separated line per event to a log file in the data folder. Write
 * blanks control characters in both caller texts, builds the whole line in memory and passes it to
 * the stream in one call.
 */
#include "engine/platform/ServiceRecord.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

namespace engine {
namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// One record is one line, whatever the text holds.
void AppendPlain(std::string& out, std::string_view text) {
    // Tab and newline lie below 0x20, so a text "a\tb" is stored as "a b" and cannot start a new
    // field or record. The cast keeps UTF-8 bytes, negative where char is signed, from being
    // blanked too.
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
}

} // namespace

bool ServiceRecord::Write(std::string_view service, std::string_view what) {
    // The last path that failed, kept across calls so that repeated failures on it log once.
    static std::filesystem::path failedPath;
    const std::filesystem::path path = FilePath();
    std::ofstream file(path, std::ios::out | std::ios::app | std::ios::binary);
    std::string line = UtcNow() + "\t";
    AppendPlain(line, service);
    line += '\t';
    AppendPlain(line, what);
    line += '\n';
    if (file) file.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (file) return true;
    if (failedPath != path) {
        failedPath = path;
        Log::Error("Services: cannot write the record file " + path.string());
    }
    return false;
}

std::filesystem::path ServiceRecord::FilePath() {
    return DataDir::Get() / kFileName;
}

} // namespace engine
