/*
 * Plays named clips on one GameObject and blends between them. Each clip has a state with its own
 * time, weight and target weight: Play and CrossFade only set these, Step moves them forward and
 * fires the clip events, and pose reads them to give at most two clips and a blend weight. Play,
 * CrossFade and Stop also raise a serial number, by which Step notices that an event handler has
 * changed the playback under it. Step and pose rely on current_ and on positions in the state
 * list, which no method here shortens or reorders.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cassert>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Animation::Animation(std::vector<AnimationClipPtr> clips) {
    for (auto& c : clips)
        AddClip(c);
    if (!clips.empty()) defaultClip_ = clips.front();
}

void Animation::AddClip(AnimationClipPtr clip) {
    assert(clip && "Animation::AddClip needs a clip");
    std::string n = clip->name();
    AddClip(std::move(clip), std::move(n));
}

// A name already in use keeps its state, and so its index and the pointers handed out by
// operator[]; only the clip is exchanged, after playback is stopped so that the old time and
// weight don't carry over to it.
void Animation::AddClip(AnimationClipPtr clip, std::string clipName) {
    assert(clip && "Animation::AddClip needs a clip");
    if (!clip) return;
    if (int i = Find(clipName); i >= 0) {
        AnimationState& s = *states_[i];
        StopState(s);
        s.clip_ = std::move(clip);
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(clipName);
    s->clip_ = std::move(clip);
    states_.push_back(std::move(s));
}

int Animation::Find(std::string_view clipName) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name_ == clipName) return static_cast<int>(i);
    return -1;
}

AnimationState* Animation::operator[](std::string_view clipName) {
    const int i = Find(clipName);
    return i >= 0 ? states_[i].get() : nullptr;
}

const AnimationState* Animation::operator[](std::string_view clipName) const {
    const int i = Find(clipName);
    return i >= 0 ? states_[i].get() : nullptr;
}

// Null only clears the default and leaves the states as they are. A clip that no state holds yet
// is added under its own name, because Play() looks for the default among the states.
void Animation::set_clip(AnimationClipPtr clip) {
    defaultClip_ = std::move(clip);
    if (!defaultClip_) return;
    for (const auto& s : states_)
        if (s->clip_ == defaultClip_) return;
    AddClip(defaultClip_);
}

// Overwrites the mode of every existing state, including one set for a single clip.
void Animation::set_wrapMode(WrapMode mode) {
    wrapMode_ = mode;
    for (auto& s : states_)
        s->wrapMode_ = mode;
}

// The first mode that isn't Default wins: the state's, then the clip's, then the component's, and
// at last Once.
WrapMode Animation::Resolve(const AnimationState& s) const {
    if (s.wrapMode_ != WrapMode::Default) return s.wrapMode_;
    if (s.clip_->wrapMode() != WrapMode::Default) return s.clip_->wrapMode();
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    return WrapMode::Once;
}

// Leaves serial_ alone, so Step can end a finished clip without taking that for a change made by a
// handler.
void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0.0;
    s.weight_ = s.targetWeight_ = 0.0f;
}

// Finds the default by clip pointer, not by name, since a state may hold it under another name.
bool Animation::Play() {
    for (const auto& s : states_)
        if (defaultClip_ && s->clip_ == defaultClip_) return Play(s->name_);
    Log::Warning("Animation on " + name() + ": no default clip to play");
    return false;
}

bool Animation::Play(std::string_view clipName) {
    const int index = Find(clipName);
    if (index < 0) {
        Log::Warning("Animation on " + name() + ": no clip " + std::string(clipName));
        return false;
    }
    for (int i = 0; i < static_cast<int>(states_.size()); ++i)
        if (i != index) StopState(*states_[i]);
    AnimationState& s = *states_[index];
    // A clip that is already running, even one fading out, goes on from its present time; only a
    // stopped one starts at 0.
    if (!s.enabled_) s.time_ = 0.0;
    s.enabled_ = true;
    s.weight_ = s.targetWeight_ = 1.0f;
    current_ = index;
    ++serial_;
    return true;
}

void Animation::CrossFade(std::string_view clipName, float fadeLength) {
    if (fadeLength <= 0.0f) {
        Play(clipName);
        return;
    }
    const int index = Find(clipName);
    if (index < 0) {
        Log::Warning("Animation on " + name() + ": no clip " + std::string(clipName));
        return;
    }
    // Weight per second: a fade of 0.2 s gives a rate of 5, so a step of 0.05 s moves a weight by
    // 0.25 and four such steps complete the fade.
    const float rate = 1.0f / fadeLength;
    for (int i = 0; i < static_cast<int>(states_.size()); ++i) {
        AnimationState& s = *states_[i];
        if (i == index) {
            // A clip caught while fading out keeps its time and weight and climbs back from there,
            // which avoids a jump in the pose.
            if (!s.enabled_) {
                s.time_ = 0.0;
                s.weight_ = 0.0f;
                s.enabled_ = true;
            }
            s.targetWeight_ = 1.0f;
        } else if (s.enabled_) {
            s.targetWeight_ = 0.0f;
        }
        // Set on all states, so fades still under way from an earlier call also finish at the new
        // rate.
        s.fadeRate_ = rate;
    }
    current_ = index;
    ++serial_;
}

void Animation::Stop() {
    for (auto& s : states_)
        StopState(*s);
    ++serial_;
}

void Animation::Stop(std::string_view clipName) {
    if (AnimationState* s = (*this)[clipName]) StopState(*s);
    ++serial_;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    const AnimationState* s = (*this)[clipName];
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

void Animation::OnEnable() {
    AnimationSystem::Get().Add(*this);
    // OnDisable leaves the states untouched, so a component enabled again goes on where it was;
    // the default starts only when nothing is playing.
    if (playAutomatically_ && defaultClip_ && !isPlaying()) Play();
}

void Animation::OnDisable() {
    AnimationSystem::Get().Remove(*this);
}

bool Animation::Step(float dt, bool mayFire) {
    // Without leave to fire, first try the step on all states: if an event would be passed, return
    // false before any time or weight has changed, so that the same step can be repeated with
    // mayFire set.
    if (!mayFire)
        for (const auto& state : states_) {
            const AnimationState& s = *state;
            if (!s.enabled_ || s.targetWeight_ <= 0.0f || s.clip_->events().empty()) continue;
            const double t1 = std::max(0.0, s.time_ + static_cast<double>(dt) * s.speed_);
            if (!ForEachPassedEvent(*s.clip_, PlaybackOf(Resolve(s)), s.time_, t1,
                                    [](const AnimationEvent&) { return false; }))
                return false;
        }
    const HandleId self = Handle();
    const unsigned serial = serial_;
    // Handlers may add clips during the loop; those wait for the next step. References to states
    // stay valid as the list grows, because it holds pointers.
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled_) continue;
        if (s.weight_ != s.targetWeight_) {
            const float step = s.fadeRate_ * dt;
            s.weight_ = s.weight_ < s.targetWeight_ ? std::min(s.targetWeight_, s.weight_ + step)
                                                    : std::max(s.targetWeight_, s.weight_ - step);
        }
        if (s.targetWeight_ <= 0.0f && s.weight_ <= 0.0f) {
            StopState(s);
            continue;
        }
        const double t0 = s.time_;
        // With a negative speed the time stops at 0, and the clip stays enabled there.
        const double t1 = std::max(0.0, t0 + static_cast<double>(dt) * s.speed_);
        const WrapMode mode = Resolve(s);
        const bool ends = mode == WrapMode::Once && t1 >= s.clip_->length();
        // With a length of 1.0, a step from 0.95 to 1.05 ends a Once clip: its time is held at 1.0
        // while the events run, and StopState resets it only afterwards.
        s.time_ = ends ? s.clip_->length() : t1;
        // A clip that is fading out still moves but fires no events.
        if (mayFire && s.targetWeight_ > 0.0f && !s.clip_->events().empty()) {
            // An event may replay, stop, disable or destroy this component: keep the clip alive, check after
            // each call, and leave the rest of the step to the new state of things.
            const AnimationClipPtr clip = s.clip_;
            bool alive = true;
            ForEachPassedEvent(*clip, PlaybackOf(mode), t0, t1, [&](const AnimationEvent& e) {
                GameObject& go = gameObject();
                if (!go.SendMessage(e.functionName) &&
                    std::find(warned_.begin(), warned_.end(), e.functionName) == warned_.end()) {
                    warned_.push_back(e.functionName);
                    Log::Warning("Animation event " + e.functionName + " on " + go.name() +
                                 " has no receiver");
                }
                // Must come first: once the component is destroyed, serial_ and the other members
                // may no longer be read.
                alive = Alive(self);
                return alive && serial_ == serial && isActiveAndEnabled() && !gameObject().IsBeingDestroyed();
            });
            if (!alive || serial_ != serial) return true;
        }
        if (ends) StopState(s);
    }
    return true;
}

AnimationPose Animation::pose() const {
    AnimationPose p;
    const AnimationState* cur =
        current_ >= 0 && current_ < static_cast<int>(states_.size()) && states_[current_]->enabled_
            ? states_[current_].get()
            : nullptr;
    const AnimationState* prev = nullptr;
    for (const auto& s : states_) {
        if (!s->enabled_ || s.get() == cur) continue;
        if (!cur) {
            // With no current clip running, the heaviest enabled one takes its place and is shown
            // alone after the swap below.
            if (!prev || s->weight_ > prev->weight_) prev = s.get();
        } else if (s->targetWeight_ <= 0.0f && s->weight_ > 0.0f && (!prev || s->weight_ > prev->weight_)) {
            prev = s.get();
        }
    }
    if (!cur) std::swap(cur, prev);
    if (!cur) return p;
    auto sample = [&](const AnimationState& s) {
        return SampleTime(s.time_, s.clip_->length(), PlaybackOf(Resolve(s)));
    };
    p.clip = cur->clip_.get();
    p.clipTime = sample(*cur);
    p.normalizedTime = cur->normalizedTime();
    if (prev && cur->weight_ < 1.0f) {
        p.previousClip = prev->clip_.get();
        p.previousClipTime = sample(*prev);
        const float total = cur->weight_ + prev->weight_;
        // Scaled by the sum of both, as an interrupted fade may leave weights that don't add up to
        // 1: 0.2 against 0.6 gives 0.25.
        p.weight = total > 0.0f ? cur->weight_ / total : 1.0f;
    }
    return p;
}

} // namespace engine
