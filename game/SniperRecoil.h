#pragma once
#include "engine/core/Component.h"

namespace pinfolk {

// The kick of one shot of a first-person mode: the camera rises for 0.1 s, then settles for 0.6 s. Added to
// the mode's object for each shot; it removes itself when done. The battle camera moves up by AddedHeight
// every frame of a first-person view.
class SniperRecoil : public engine::Behaviour {
  public:
    using Step = void (SniperRecoil::*)();

    // The frame the recoil's steps are tuned for: AddedHeight is the lift rate times the frame's time over
    // this, so that the camera rises as far per shot at any frame rate.
    static constexpr float kReferenceFrame = 1.0f / 60.0f; // seconds

    // World units this frame: the camera's height step of the running recoil, 0 outside one. Shared by
    // every recoil.
    static inline float AddedHeight = 0.0f;
    // World units per reference frame: the running recoil's lift, shared as AddedHeight is.
    static inline float Lift = 0.0f;

    Step phaseAction = nullptr;
    float phaseTime = 0.0f;    // seconds in the current phase
    float riseDuration = 0.1f; // seconds
    float fallDuration = 0.6f; // seconds
    float recoilRate = 1.0f;   // rate factor of the current phase

    void StartRise();
    void RiseStep();
    void StartFall();
    void FallStep();
    void StopRecoil();
    void IdleStep() {}

    void Start() override;
    void Update() override;

  private:
    // Advances the phase by one frame at `liftRate` world units per reference frame per second.
    void Integrate(float dt, float liftRate);

    float phaseLength_ = 0.0f; // seconds of the current phase
    float rateDecay_ = 0.0f;   // recoilRate lost per second
};

} // namespace pinfolk
