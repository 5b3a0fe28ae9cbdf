#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain lines, as the game writes them. Info goes to stdout, warnings and errors to stderr.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // A sink sees every line in addition to the console; tests use it to read what was logged.
    static void SetSink(Sink sink);
    // quiet: nothing reaches the console (the sink still does); with errorsStill, errors still do.
    static void SetQuiet(bool quiet, bool errorsStill = false);
    // The text itself, or for a long one its start and its length, for quoting outside input in a message.
    static std::string Cut(std::string_view text, size_t max = 80);
};

// Collects every line while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;

  private:
    std::vector<std::string> lines_;
};

} // namespace engine
