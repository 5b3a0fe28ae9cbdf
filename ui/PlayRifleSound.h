#pragma once
#include "engine/core/Component.h"

namespace pinfolk {

// Plays GameSounds::PlayRifleSound each time its object is enabled, at most once per 0.3 s of scene time (the
// first 0.3 s after the scene load stay silent).
class PlayRifleSound : public engine::Behaviour {
  public:
    static constexpr float kGap = 0.3f; // seconds
    // Seconds since the scene load at the last play.
    float lastPlayTime = 0.0f;

    void OnEnable() override;
};

} // namespace pinfolk
