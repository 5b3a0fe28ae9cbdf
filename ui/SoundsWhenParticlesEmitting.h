#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace pinfolk {

// Fades a playing sound in while a particle effect emits and out when it stops, one volume unit a
// second; it never starts or stops the source itself.
class SoundsWhenParticlesEmitting : public engine::Behaviour {
  public:
    using Action = void (SoundsWhenParticlesEmitting::*)();

    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::AudioSource> _audioSource;
    float _maxVolume = 1.0f;
    Action _action = nullptr;

    void FadeOutStep();
    void FadeInStep();

    void Start() override;
    void Update() override;

  private:
    bool Emitting() const;
};

} // namespace pinfolk
