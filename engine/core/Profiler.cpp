/*
 * Formats accumulated per-phase times as a text table. Table first sums all phases, because each
 * row's share needs the total, then prints one row per phase in enum order and a closing sum.
 * Reset clears times and frame count together, which keeps the averages consistent.
 */
#include "engine/core/Profiler.h"

#include <cstdio>

namespace engine {

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
    case FramePhase::Input:
        return "input";
    case FramePhase::Scripts:
        return "scripts";
    case FramePhase::Navigation:
        return "navigation";
    case FramePhase::Physics:
        return "physics";
    case FramePhase::Animation:
        return "animation";
    case FramePhase::Render:
        return "render";
    case FramePhase::Widgets:
        return "widgets";
    case FramePhase::Count:
        break;
    }
    // Reached for Count or a value outside the enum, so callers get a printable string, not null.
    return "?";
}

void Profiler::Reset() {
    stats_ = {};
    frames_ = 0;
}

std::string Profiler::Table() {
    double total = 0.0;
    for (const PhaseStats& s : stats_)
        total += s.seconds;
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%-12s %12s %12s %8s\n", "phase", "total ms", "ms/frame", "share");
    out += line;
    // With no frames counted the divisor is 1, which avoids dividing by zero.
    const double frames = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    for (int i = 0; i < kFramePhaseCount; ++i) {
        const PhaseStats& s = stats_[static_cast<size_t>(i)];
        // With 0.5 s of a 2 s total over 100 frames, the row reads 500.000, 5.0000 and 25.0%.
        std::snprintf(line, sizeof line, "%-12s %12.3f %12.4f %7.1f%%\n",
                      FramePhaseName(static_cast<FramePhase>(i)), s.seconds * 1000.0,
                      s.seconds * 1000.0 / frames, total > 0 ? 100.0 * s.seconds / total : 0.0);
        out += line;
    }
    std::snprintf(line, sizeof line, "%-12s %12.3f %12.4f   (%llu frames)\n", "all", total * 1000.0,
                  total * 1000.0 / frames, static_cast<unsigned long long>(frames_));
    out += line;
    return out;
}

} // namespace engine
