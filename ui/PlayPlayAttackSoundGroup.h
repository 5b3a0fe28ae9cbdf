#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace pinfolk {

// Plays an attack sound group of GameSounds each time its object is enabled, at a pitch drawn from
// [_pitchMin, _pitchMin + _pitchAddRandomMultiplier], at most once per 0.2 s of scene time.
class PlayPlayAttackSoundGroup : public engine::Behaviour {
  public:
    static constexpr float kGap = 0.2f; // seconds
    float lastPlayTime = 0.0f;
    // Index into GameSounds::_attackSounds.
    int32_t _soundsGroup = 0;
    float _pitchMin = 0.8f;
    float _pitchAddRandomMultiplier = 0.4f;

    void OnEnable() override;
};

} // namespace pinfolk
