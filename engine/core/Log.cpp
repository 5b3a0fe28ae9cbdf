#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {
Log::Sink& SinkRef() {
    static Log::Sink sink;
    return sink;
}
bool quietConsole = false;
} // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    if (!quietConsole) {
        FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        if (level != LogLevel::Info) std::fflush(out);
    }
    if (auto& sink = SinkRef()) sink(level, line);
}

void Log::SetSink(Sink sink) {
    SinkRef() = std::move(sink);
}
void Log::SetQuiet(bool quiet) {
    quietConsole = quiet;
}

LogCapture::LogCapture() {
    Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}
LogCapture::~LogCapture() {
    Log::SetSink(nullptr);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace engine
