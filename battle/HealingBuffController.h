#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
} // namespace engine

namespace pinfolk {

// The healing power-up of the healing mode: a charge that refills over about 3.3 s; a short tap on the
// battlefield while it is full spends it and restores every player unit within 10 of the tapped ground.
// Taps on the user interface (the mode's own buttons) are not taps on the battlefield.
class HealingBuffController : public engine::Behaviour {
  public:
    static constexpr float kRefillRate = 0.3f;   // charge per second
    static constexpr float kFull = 0.99f;        // above this the charge is full
    static constexpr float kShortTap = 0.2f;     // seconds; a press this long or longer is no tap
    static constexpr float kRadius = 10.0f;      // world units; a unit exactly this far is not healed
    static constexpr float kBuffHeight = 3.04f;  // world height of the effects
    static constexpr float kRayLength = 1000.0f; // world units: the whole battle view

    // The battle screen's charge display, set by whoever adds the component.
    engine::Ref<engine::Slider> HealthSlider;
    engine::Ref<engine::GameObject> HealthBarGlow;

    float chargeLevel = 1.0f;
    float pressTime = 0.0f; // seconds since the pointer last went down
    // The pointer went down on the battlefield while the component ran; only such a press can be a tap.
    bool pressSeen = false;

    // This frame's primary pointer (mouse button or touch): a short tap spends the charge; true when it did.
    bool OnPointer(bool wentDown, bool wentUp, const engine::Vector2& screenPoint);
    // Spends a full charge on the ground under a screen point; false when the charge was not full.
    bool TapAt(const engine::Vector2& screenPoint);
    // Heals the player's units around a ground point with the buff's effects.
    static int HealAround(const engine::Vector3& groundPoint);

    void Start() override;
    void Update() override;
};

} // namespace pinfolk
