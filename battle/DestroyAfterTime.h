#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace pinfolk {

// Removes its object once more than TimerMax seconds of game time have passed.
class DestroyAfterTime : public engine::Behaviour {
  public:
    // Seconds.
    float TimerMax = 5.0f;
    float frameTimer = 0.0f;

    void Update() override {
        frameTimer += engine::Time::deltaTime();
        if (frameTimer > TimerMax) engine::Destroy(&gameObject());
    }
};

} // namespace pinfolk
