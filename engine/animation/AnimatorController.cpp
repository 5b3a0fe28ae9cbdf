/*
 * Builds the tables of an animation state machine and turns names into indices as entries are
 * added. States and parameters are appended to vectors whose positions serve as their indices, and
 * AddTransition looks up the names in its description once, so stored transitions hold only
 * integers. States and parameters therefore have to be added before the transitions that name
 * them. Lookups are linear scans that give -1 for an unknown name.
 */
#include "engine/animation/AnimatorController.h"

#include <cassert>

namespace engine {

int AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed) {
    assert(FindState(name) < 0 && "an animator controller already has a state of that name");
    states_.push_back({std::move(name), std::move(clip), speed});
    // Only the first state finds -1 here; later ones leave the default alone, including one chosen
    // through SetDefaultState.
    if (defaultState_ < 0) defaultState_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    assert(index >= 0 && "the default state of an animator controller must be one of its states");
    if (index >= 0) defaultState_ = index;
}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    assert(FindParameter(name) < 0 && "an animator controller already has a parameter of that name");
    parameters_.push_back({std::move(name), type, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

void AnimatorController::AddTransition(const AnimatorTransitionDesc& desc) {
    Transition t;
    // In t.from, -1 stands for any state but is also what FindState gives for an unknown name, so
    // the checks below look at desc.from as well.
    t.from = desc.from == kAnyState ? -1 : FindState(desc.from);
    t.to = FindState(desc.to);
    assert((desc.from == kAnyState || t.from >= 0) && "a transition leaves from an unknown state");
    assert(t.to >= 0 && "a transition leads to an unknown state");
    assert((desc.hasExitTime || !desc.conditions.empty()) &&
           "a transition needs a condition or an exit time");
    if ((desc.from != kAnyState && t.from < 0) || t.to < 0) return;
    for (const AnimatorConditionDesc& c : desc.conditions) {
        const int p = FindParameter(c.parameter);
        assert(p >= 0 && "a transition condition names an unknown parameter");
        // Conditions gather in the local t, so leaving here drops the whole transition instead of
        // storing one with fewer conditions, which would fire too easily.
        if (p < 0) return;
        t.conditions.push_back({p, c.mode, c.threshold});
    }
    t.hasExitTime = desc.hasExitTime;
    t.exitTime = desc.exitTime;
    // Written as a test for > 0 so that a NaN duration also becomes 0, like a negative one.
    t.duration = desc.duration > 0.0f ? desc.duration : 0.0f;
    t.canTransitionToSelf = desc.canTransitionToSelf;
    transitions_.push_back(std::move(t));
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
