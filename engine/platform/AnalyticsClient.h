#pragma once
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

// Stand-in for an analytics service's client. Nothing leaves the machine: each event becomes one line,
// "<UTC time, ISO 8601>\t<event name>", appended to kFileName in DataDir and flushed at once. Control
// characters in a name are escaped, so one event is always one line. Main thread only.
class AnalyticsClient {
  public:
    AnalyticsClient() = delete;

    // Opens a session. The account key (kKeyLength capital letters and digits) is kept in memory only:
    // it is never logged nor written. A missing or malformed key is reported in one line, without the key,
    // and leaves the client unstarted. reportCrashes is accepted for the real client's sake; there are none.
    static bool Start(std::string_view accountKey, bool reportCrashes);
    static bool IsStarted();

    // Records one event; events before Start are recorded all the same, as the service would queue them.
    // False when recording is off or the file cannot be written (logged once).
    static bool LogEvent(std::string_view name);

    // The user's consent: while off, events are dropped. On at start.
    static void SetEventLogging(bool enabled);
    static bool EventLogging();

    // Where events go while DataDir stays as it is now.
    static std::filesystem::path EventsFilePath();
    // Ends the session and closes the file; the next event opens the file in the data folder of that time.
    static void Shutdown();

    static constexpr std::string_view kFileName = "analytics-events.log";
    static constexpr size_t kKeyLength = 20;
};

} // namespace engine
