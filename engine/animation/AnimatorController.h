#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// If and IfNot test a bool or trigger; the others compare a float or int with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorConditionDesc {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDesc {
    std::string from{}; // a state name, or AnimatorController::kAnyState
    std::string to{};
    std::vector<AnimatorConditionDesc> conditions{}; // all must hold
    bool hasExitTime = false;
    // Normalised time of the source state at which the transition may go. Below 1 on a looping state it
    // is tested once per loop, as the state passes that point; otherwise once the state reaches it.
    float exitTime = 1.0f;
    float duration = 0.0f;            // seconds of cross-fade into the destination, >= 0
    bool canTransitionToSelf = false; // an any-state transition may restart the state it would enter
};

// Shared state-machine data of one layer: states, parameters with their defaults and transitions.
// Content builds a controller once and gives it to every Animator of that kind of object.
class AnimatorController {
  public:
    static constexpr std::string_view kAnyState = "";

    struct State {
        std::string name;
        AnimationClipPtr clip; // may be empty: the state then lasts 1 s and poses nothing
        float speed = 1.0f;
        float length() const { return clip ? clip->length() : 1.0f; }
        Playback playback() const {
            return clip
                       ? PlaybackOf(clip->wrapMode() == WrapMode::Default ? WrapMode::Once : clip->wrapMode())
                       : Playback::Clamp;
        }
    };
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultValue = 0.0f; // bools and triggers: 0 or 1
    };
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        bool canTransitionToSelf = false;
    };

    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    // The first state added is the default one. Names are unique.
    int AddState(std::string name, AnimationClipPtr clip, float speed = 1.0f);
    void SetDefaultState(std::string_view name);
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    // States and parameters named must exist already; a transition needs a condition or an exit time.
    void AddTransition(const AnimatorTransitionDesc& desc);

    const std::string& name() const { return name_; }
    int defaultState() const { return defaultState_; }
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    const std::vector<State>& states() const { return states_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Transition>& transitions() const { return transitions_; }

  private:
    std::string name_;
    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::vector<Transition> transitions_;
    int defaultState_ = -1;
};

} // namespace engine
