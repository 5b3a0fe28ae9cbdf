#pragma once
#include "engine/core/Component.h"

namespace pinfolk {

// The rocket of the first-person rocket mode: flies straight along its forward axis, explodes near the
// ground or in front of anything it would fly into, and hurts every enemy unit in a wide blast.
class FPSRocket : public engine::Behaviour {
  public:
    static constexpr float kSpeed = 17.0f;       // world units per second
    static constexpr float kBlastHeight = 3.3f;  // explodes below this height
    static constexpr float kLookAhead = 1.0f;    // world units of ray in front of it
    static constexpr float kBlastRadius = 15.0f; // from the rocket's ground point; a unit at 15 is spared
    // Seconds: a rocket that meets nothing is gone after this, as it has long left the field.
    static constexpr float kLifetime = 10.0f;

    bool exploded = false;
    float age = 0.0f; // seconds

    void Explode();

    void Start() override;
    void Update() override;
};

} // namespace pinfolk
