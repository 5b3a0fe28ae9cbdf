/*
 * Prepares clip data for playback and turns unwrapped playhead time into a position inside the
 * clip. The constructor sets up the positive length and time-sorted events that ForEachPassedEvent
 * relies on.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode,
                             std::vector<AnimationEvent> events)
    : name_(std::move(name)), length_(length), wrapMode_(wrapMode), events_(std::move(events)) {
    assert(length_ > 0.0f && "an animation clip needs a length above zero");
    // With asserts compiled out, a zero, negative or NaN length becomes 1, which keeps the fmod
    // and the divisions by length defined.
    if (!(length_ > 0.0f)) length_ = 1.0f;
    for (AnimationEvent& e : events_) {
        assert(e.time >= 0.0f && e.time <= length_ && "an animation event lies outside its clip");
        e.time = std::clamp(e.time, 0.0f, length_);
    }
    // Events at the same time keep the order they were given in.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

Playback PlaybackOf(WrapMode resolved) {
    switch (resolved) {
    case WrapMode::Loop:
        return Playback::Loop;
    case WrapMode::PingPong:
        return Playback::PingPong;
    default:
        return Playback::Clamp;
    }
}

float SampleTime(double t, float length, Playback playback) {
    if (t <= 0.0) return 0.0f;
    switch (playback) {
    case Playback::Loop:
        return static_cast<float>(std::fmod(t, static_cast<double>(length)));
    case Playback::PingPong: {
        // With length 2, t = 3 gives local 3 and samples 4 - 3 = 1, on the way back.
        const double local = std::fmod(t, 2.0 * length);
        return static_cast<float>(local <= length ? local : 2.0 * length - local);
    }
    case Playback::Clamp:
        break;
    }
    return static_cast<float>(std::min(t, static_cast<double>(length)));
}

} // namespace engine
