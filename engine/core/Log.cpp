/*
 * Sends log lines to the console and to an optional sink. Info, Warning and Error pass through
 * Write, which holds one mutex for the whole line, so output from several threads does not
 * interleave. The quiet flags filter the console only.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
Log::Sink& SinkRef() {
    static Log::Sink sink;
    return sink;
}
bool quietConsole = false;
bool quietKeepsErrors = false;
std::mutex writeMutex; // a worker thread may log too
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
    std::lock_guard lock(writeMutex);
    if (!quietConsole || (quietKeepsErrors && level == LogLevel::Error)) {
        FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        if (level != LogLevel::Info) std::fflush(out);
    }
    // Runs with writeMutex still held, so a sink must not log: the nested Write would lock the
    // same mutex again.
    if (auto& sink = SinkRef()) sink(level, line);
}

void Log::SetSink(Sink sink) {
    SinkRef() = std::move(sink);
}
void Log::SetQuiet(bool quiet, bool errorsStill) {
    quietConsole = quiet;
    quietKeepsErrors = errorsStill;
}

std::string Log::Cut(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // The size check above keeps text[max] in range. If a two-byte character fills bytes 79 and
    // 80, a max of 80 steps back to 79 and drops it whole.
    while (max > 0 && (static_cast<unsigned char>(text[max]) & 0xC0) == 0x80)
        --max; // not inside a UTF-8 sequence
    return std::string(text.substr(0, max)) + "... (" + std::to_string(text.size()) + " bytes)";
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
