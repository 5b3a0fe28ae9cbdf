#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a clip's playhead behaves at the clip's end.
//  Once         the legacy player stops the clip at its end and rewinds it; an animator state holds the end.
//  Loop         starts again from the beginning.
//  PingPong     runs back to the beginning, then forward again, and so on.
//  ClampForever holds the last pose and keeps playing (time goes on growing).
//  Default      take the mode from the next level up (state, then clip, then the legacy component); Once.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// A named method called on the animated object when the playhead passes `time` (seconds into the clip).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// Shared clip data: content builds clips once and every animated object refers to them.
class AnimationClip {
  public:
    // `length` in seconds, > 0; event times within [0, length]. Events are kept sorted by time.
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default,
                  std::vector<AnimationEvent> events = {});

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    bool isLooping() const { return wrapMode_ == WrapMode::Loop || wrapMode_ == WrapMode::PingPong; }
    const std::vector<AnimationEvent>& events() const { return events_; }

  private:
    std::string name_;
    float length_;
    WrapMode wrapMode_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

inline AnimationClipPtr MakeClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default,
                                 std::vector<AnimationEvent> events = {}) {
    return std::make_shared<const AnimationClip>(std::move(name), length, wrapMode, std::move(events));
}

// How a playhead moving on unwrapped time maps into a clip.
enum class Playback { Clamp, Loop, PingPong };
Playback PlaybackOf(WrapMode resolved);

// Seconds into the clip to sample for the unwrapped time `t` (>= 0): in [0, length].
float SampleTime(double t, float length, Playback playback);

// Calls `fire(event)` for every event the playhead passes going from `t0` to `t1` (unwrapped seconds,
// t0 <= t1), in the order passed, each pass once: an event at e counts as passed when t0 <= e < t1, so
// consecutive steps never fire it twice. Under Clamp, reaching the end (t1 >= length) also passes events
// at the end. Stops early, returning false, when `fire` returns false.
template <class Fire>
bool ForEachPassedEvent(const AnimationClip& clip, Playback playback, double t0, double t1, Fire&& fire) {
    const auto& events = clip.events();
    if (events.empty() || !(t1 > t0)) return true;
    const double length = clip.length();
    if (playback == Playback::Clamp) {
        const bool reachesEnd = t0 < length && t1 >= length;
        const double end = std::min(t1, length);
        for (const AnimationEvent& e : events)
            if (e.time >= t0 && (e.time < end || reachesEnd))
                if (!fire(e)) return false;
        return true;
    }
    const double period = playback == Playback::Loop ? length : 2.0 * length;
    const long long first = static_cast<long long>(t0 / period);
    const long long last = static_cast<long long>(t1 / period);
    auto visit = [&](double at, const AnimationEvent& e) { return !(at >= t0 && at < t1) || fire(e); };
    for (long long k = first; k <= last; ++k) {
        const double base = static_cast<double>(k) * period;
        for (const AnimationEvent& e : events)
            if (!visit(base + e.time, e)) return false;
        if (playback == Playback::PingPong)
            // The way back passes the events in reverse; those at either end were passed on the way out.
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (it->time > 0.0f && it->time < length && !visit(base + 2.0 * length - it->time, *it))
                    return false;
    }
    return true;
}

} // namespace engine
