#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// The phases of a frame that the profiler times.
enum class FramePhase { Input, Scripts, Navigation, Physics, Animation, Render, Widgets, Count };
inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::Count);
const char* FramePhaseName(FramePhase phase);

// Wall time spent in each frame phase. Off by default; while off a scope costs one test of a flag.
struct PhaseStats {
    double seconds = 0.0; // wall time
    uint64_t scopes = 0;
    // Heap allocations made inside the phase, when a counter is set.
    uint64_t allocations = 0;
};

class Profiler {
  public:
    static void SetEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }
    static void Add(FramePhase phase, double seconds, uint64_t allocations) {
        PhaseStats& s = stats_[static_cast<size_t>(phase)];
        s.seconds += seconds;
        s.allocations += allocations;
    }
    static void CountScope(FramePhase phase) { ++stats_[static_cast<size_t>(phase)].scopes; }
    // A program that counts its heap allocations (a test's own operator new) lets the phases count theirs.
    static void SetAllocationCounter(uint64_t (*counter)()) { allocationCounter_ = counter; }
    static uint64_t Allocations() { return allocationCounter_ ? allocationCounter_() : 0; }
    static const PhaseStats& Stats(FramePhase phase) { return stats_[static_cast<size_t>(phase)]; }
    // Frames counted while enabled.
    static uint64_t frames() { return frames_; }
    static void CountFrame() {
        if (enabled_) ++frames_;
    }
    static void Reset();
    // One line a phase: name, total milliseconds, milliseconds a frame, share of the timed total.
    static std::string Table();

  private:
    static inline bool enabled_ = false;
    static inline std::array<PhaseStats, kFramePhaseCount> stats_{};
    static inline uint64_t frames_ = 0;
    static inline uint64_t (*allocationCounter_)() = nullptr;
};

// Times its own lifetime into a phase when the profiler is on. Scopes nest: an inner scope's time and
// allocations count for its own phase only (a script called back from the physics step is scripts).
class ProfileScope {
  public:
    explicit ProfileScope(FramePhase phase) : phase_(phase), on_(Profiler::enabled()) {
        if (!on_) return;
        parent_ = top_;
        top_ = this;
        const auto now = std::chrono::steady_clock::now();
        const uint64_t allocations = Profiler::Allocations();
        if (parent_) parent_->Pause(now, allocations);
        Restart(now, allocations);
    }
    ~ProfileScope() {
        if (!on_) return;
        const auto now = std::chrono::steady_clock::now();
        const uint64_t allocations = Profiler::Allocations();
        Pause(now, allocations);
        Profiler::CountScope(phase_);
        top_ = parent_;
        if (parent_) parent_->Restart(now, allocations);
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

  private:
    using Clock = std::chrono::steady_clock;
    void Pause(Clock::time_point now, uint64_t allocations) {
        Profiler::Add(phase_, std::chrono::duration<double>(now - start_).count(),
                      allocations - startAllocations_);
    }
    void Restart(Clock::time_point now, uint64_t allocations) {
        start_ = now;
        startAllocations_ = allocations;
    }

    static inline ProfileScope* top_ = nullptr;
    FramePhase phase_;
    bool on_;
    ProfileScope* parent_ = nullptr;
    Clock::time_point start_{};
    uint64_t startAllocations_ = 0;
};

} // namespace engine
