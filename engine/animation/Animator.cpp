/*
 * Runs a state machine over a shared controller; the component itself holds only indices into it,
 * parameter values and playheads. While registered it is driven by AnimationSystem through Step,
 * which advances time, fires clip events and may take a transition; pose() then turns the
 * playheads into clip times. Play and transitions both change state through Enter. Enter and a
 * change of controller raise serial_, so a Step busy firing events can tell that its state was
 * replaced.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "";
}

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    set_runtimeAnimatorController(std::move(controller));
}

// State indices and values belong to the old controller, so they are dropped first. With a null
// controller state_ stays -1, and Step and pose() have nothing to do. values_ is filled in the
// order of parameters(), so one index fits both.
void Animator::set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    previous_ = -1;
    time_ = 0.0;
    ++serial_;
    if (!controller_) return;
    for (const auto& p : controller_->parameters())
        values_.push_back(p.defaultValue);
    state_ = controller_->defaultState();
}

void Animator::OnEnable() {
    AnimationSystem::Get().Add(*this);
}
void Animator::OnDisable() {
    AnimationSystem::Get().Remove(*this);
}

// Keyed by the name alone, so a bad name used every frame logs once.
void Animator::WarnOnce(std::string line, std::string_view key) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.emplace_back(key);
    Log::Warning(line);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    assert(layer == 0 && "animators have only layer 0");
    const int index = controller_ ? controller_->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Animator on " + name() + ": no state " + std::string(stateName) + " on layer " +
                     std::to_string(layer));
        return;
    }
    // A normalizedTime of 0.5 in a 2 second state enters at 1.0 seconds; negative values enter at
    // 0.
    Enter(index, static_cast<double>(std::max(0.0f, normalizedTime)) * controller_->states()[index].length(),
          0.0f);
}

void Animator::Enter(int state, double time, float fade) {
    // At most two states are mixed: a fade that starts during another takes the current state as
    // previous_ and forgets the one still fading out. The old playhead must be copied before time_
    // is overwritten.
    if (fade > 0.0f && state_ >= 0) {
        previous_ = state_;
        previousTime_ = time_;
        fadeElapsed_ = 0.0f;
        fadeDuration_ = fade;
    } else {
        previous_ = -1;
    }
    state_ = state;
    time_ = time;
    ++serial_;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    assert(layer == 0 && "animators have only layer 0");
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) return info;
    const auto& s = controller_->states()[state_];
    info.name = s.name;
    info.length = s.length();
    info.normalizedTime = static_cast<float>(time_ / info.length);
    info.speed = s.speed;
    info.loop = s.playback() != Playback::Clamp;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    assert(layer == 0 && "animators have only layer 0");
    return previous_ >= 0;
}

// Returns an index into values_, or -1 for an unknown name or another type; setters then write
// nothing.
int Animator::Param(std::string_view paramName, AnimatorParameterType type) const {
    const int index = controller_ ? controller_->FindParameter(paramName) : -1;
    if (index >= 0 && controller_->parameters()[index].type == type) return index;
    WarnOnce("Animator on " + name() + ": no " + TypeName(type) + " parameter " + std::string(paramName),
             paramName);
    return -1;
}

void Animator::SetBool(std::string_view n, bool value) {
    if (int i = Param(n, AnimatorParameterType::Bool); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
    const int i = Param(n, AnimatorParameterType::Bool);
    return i >= 0 && values_[i] != 0.0f;
}
void Animator::SetFloat(std::string_view n, float value) {
    if (int i = Param(n, AnimatorParameterType::Float); i >= 0) values_[i] = value;
}
float Animator::GetFloat(std::string_view n) const {
    const int i = Param(n, AnimatorParameterType::Float);
    return i >= 0 ? values_[i] : 0.0f;
}
void Animator::SetInteger(std::string_view n, int value) {
    if (int i = Param(n, AnimatorParameterType::Int); i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view n) const {
    const int i = Param(n, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetTrigger(std::string_view n) {
    if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) values_[i] = 1.0f;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) values_[i] = 0.0f;
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
    const float v = values_[c.parameter];
    switch (c.mode) {
    case AnimatorConditionMode::If:
        return v != 0.0f;
    case AnimatorConditionMode::IfNot:
        return v == 0.0f;
    case AnimatorConditionMode::Greater:
        return v > c.threshold;
    case AnimatorConditionMode::Less:
        return v < c.threshold;
    case AnimatorConditionMode::Equals:
        return v == c.threshold;
    case AnimatorConditionMode::NotEqual:
        return v != c.threshold;
    }
    return false;
}

// nt0 and nt1 are the state's time over its length before and after the step. A clamped state, or
// an exit time of 1 or more, only needs the point to be behind the playhead, so conditions may
// come true later. Otherwise the point recurs at every whole number added, and the step itself
// must cross it.
bool Animator::ExitTimeReached(const AnimatorController::Transition& t, double nt0, double nt1) const {
    const bool looping = controller_->states()[state_].playback() != Playback::Clamp;
    if (!looping || t.exitTime >= 1.0f) return nt1 >= t.exitTime;
    // The latest point exitTime + k (k >= 0) at or before nt1 must lie within this step.
    const double k = std::floor(nt1 - t.exitTime);
    // With exitTime 0.75, a step from 1.7 to 1.8 gives k = 1, and 1.75 > 1.7 counts; a step from
    // 1.8 to 1.9 does not.
    return k >= 0.0 && k + t.exitTime > nt0;
}

bool Animator::Step(float dt, bool mayFire) {
    if (!controller_ || state_ < 0) return true;
    const auto& states = controller_->states();
    const AnimatorController::State& state = states[state_];
    const double t0 = time_;
    // Time stops at 0 when a negative speed runs the state backwards.
    const double t1 = std::max(0.0, t0 + static_cast<double>(dt) * speed_ * state.speed);
    // A trial walk: the callback refuses the first event, so a false result means at least one
    // would be passed. No member has been written yet, so a refused step can be repeated from the
    // same t0.
    const bool passes = state.clip && !ForEachPassedEvent(*state.clip, state.playback(), t0, t1,
                                                          [](const AnimationEvent&) { return false; });
    if (passes && !mayFire) return false;
    time_ = t1;
    if (previous_ >= 0) {
        previousTime_ =
            std::max(0.0, previousTime_ + static_cast<double>(dt) * speed_ * states[previous_].speed);
        // The absolute speed lets a fade finish during backward play; at speed 0 it stands still.
        fadeElapsed_ += dt * std::fabs(speed_);
        if (fadeElapsed_ >= fadeDuration_) previous_ = -1;
    }

    if (passes) {
        // An event may replay, disable or destroy this animator: keep the clip alive, check after each call.
        const AnimationClipPtr clip = state.clip;
        const HandleId self = Handle();
        const unsigned serial = serial_;
        bool alive = true;
        ForEachPassedEvent(*clip, state.playback(), t0, t1, [&](const AnimationEvent& e) {
            GameObject& go = gameObject();
            if (!go.SendMessage(e.functionName))
                WarnOnce("Animation event " + e.functionName + " on " + go.name() + " has no receiver",
                         e.functionName);
            alive = Alive(self);
            return alive && serial_ == serial && isActiveAndEnabled() && !gameObject().IsBeingDestroyed();
        });
        // A destroyed animator's members must not be read, and a newly entered state must not be
        // judged by this step's times. If a handler only disabled the animator, transitions are
        // still tested.
        if (!alive || serial_ != serial) return true;
    }

    const double length = state.length();
    const double nt0 = t0 / length, nt1 = t1 / length;
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorController::Transition& t : controller_->transitions()) {
            // Pass 0 looks at any-state transitions (from is -1), pass 1 at those leaving the
            // current state. Without canTransitionToSelf, one leading to the current state is
            // skipped, or a lasting condition could restart it every step.
            if (pass == 0 ? (t.from != -1 || (t.to == state_ && !t.canTransitionToSelf)) : t.from != state_)
                continue;
            if (t.hasExitTime && !ExitTimeReached(t, nt0, nt1)) continue;
            // An empty condition list holds, so an exit time alone can start a transition.
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [&](const auto& c) { return Holds(c); }))
                continue;
            // Only the transition taken uses up its triggers; one rejected above leaves them set.
            for (const auto& c : t.conditions)
                if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
                    values_[c.parameter] = 0.0f;
            Enter(t.to, 0.0, t.duration);
            return true;
        }
    }
    return true;
}

AnimationPose Animator::pose() const {
    AnimationPose p;
    if (!controller_ || state_ < 0) return p;
    const auto& states = controller_->states();
    const auto& s = states[state_];
    p.clip = s.clip.get();
    p.normalizedTime = static_cast<float>(time_ / s.length());
    if (p.clip) p.clipTime = SampleTime(time_, p.clip->length(), s.playback());
    if (previous_ >= 0 && fadeDuration_ > 0.0f) {
        const auto& prev = states[previous_];
        p.previousClip = prev.clip.get();
        if (p.previousClip)
            p.previousClipTime = SampleTime(previousTime_, p.previousClip->length(), prev.playback());
        // 0.1 seconds into a 0.4 second fade, the new clip weighs 0.25 and the old one 0.75.
        p.weight = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    }
    return p;
}

} // namespace engine
