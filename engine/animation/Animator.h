#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationPose.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string_view name;       // empty when the animator has no state
    float normalizedTime = 0.0f; // state time / length; grows past 1 (the integer part counts the loops)
    float length = 0.0f;         // seconds, of the state's clip
    float speed = 1.0f;          // the state's own speed
    bool loop = false;
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

// Plays the states of a shared AnimatorController on layer 0 (the only layer), driven by its own
// parameter values. Steps in the animation phase of the frame while enabled: the current state's time
// advances by frame time × speed × the state's speed, its clip events fire as they are passed, then the
// first transition whose conditions hold (any-state transitions first, then those of the current state)
// moves to its destination, from the destination's start. A trigger stays set until a transition uses it.
// The state is kept while the component is disabled.
class Animator : public Behaviour {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Enters the default state at its start and resets every parameter to its default.
    void set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; } // multiplies every state's speed; 0 freezes

    // Enters `stateName` at `normalizedTime` (0 = its start) at once, ending any cross-fade. A name the
    // controller lacks logs one line and changes nothing. Only layer 0 exists.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // A parameter the controller lacks (or of another type) logs one line per animator and name and
    // reads as false or 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    AnimationPose pose() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationSystem;
    // With `mayFire` false a step that would pass a clip event changes nothing and returns false, so it
    // can run off the main thread and be repeated there with events.
    bool Step(float dt, bool mayFire = true);
    int Param(std::string_view name, AnimatorParameterType type) const;
    bool Holds(const AnimatorController::Condition& c) const;
    bool ExitTimeReached(const AnimatorController::Transition& t, double nt0, double nt1) const;
    void Enter(int state, double time, float fade);
    void WarnOnce(std::string line, std::string_view key) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_; // parameter values by index; bools and triggers as 0 or 1
    float speed_ = 1.0f;
    int state_ = -1;
    double time_ = 0.0; // seconds into the current state, unwrapped
    int previous_ = -1; // state fading out, or -1
    double previousTime_ = 0.0;
    float fadeElapsed_ = 0.0f, fadeDuration_ = 0.0f;
    unsigned serial_ = 0; // moves on whenever the state is changed from outside the step
    int slot_ = -1;
    mutable std::vector<std::string> warned_;
};

} // namespace engine
