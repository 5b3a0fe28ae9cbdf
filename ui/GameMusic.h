#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pinfolk {

// The music's volume: lowered at victory, raised again when a battle scene has started; it glides there
// at 0.5 volume a second.
class GameMusic : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> _audio;
    float targetVolume = 1.0f;

    // Volume units a second.
    static constexpr float kGlideRate = 0.5f;
    static constexpr float kLoweredVolume = 0.1f;

    void LowerMusic() { targetVolume = kLoweredVolume; }
    void RaiseMusic() { targetVolume = 1.0f; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

} // namespace pinfolk
