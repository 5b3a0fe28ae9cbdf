/*
 * Drives a sound's volume from a particle effect's emission with a two-state machine: _action
 * points at the fade step to run, and each step hands over to the other when emission changes. The
 * volume moves before that check, so a change of direction takes effect on the next frame.
 */
#include "ui/SoundsWhenParticlesEmitting.h"

#include "engine/core/Time.h"

namespace pinfolk {

void SoundsWhenParticlesEmitting::Start() {
    if (engine::AudioSource* source = _audioSource.Get()) source->set_volume(0.0f);
    // Starts silent in the fade-out state; an effect already emitting switches it to fading in on
    // the first Update.
    _action = &SoundsWhenParticlesEmitting::FadeOutStep;
}

void SoundsWhenParticlesEmitting::Update() {
    if (_action) (this->*_action)();
}

bool SoundsWhenParticlesEmitting::Emitting() const {
    const engine::ParticleSystem* particles = _particleSystem.Get();
    // A missing particle system counts as not emitting, so the sound fades to silence.
    return particles && particles->emission.enabled;
}

void SoundsWhenParticlesEmitting::FadeOutStep() {
    if (engine::AudioSource* source = _audioSource.Get(); source && source->volume() > 0.0f)
        source->set_volume(source->volume() - engine::Time::deltaTime());
    if (Emitting()) _action = &SoundsWhenParticlesEmitting::FadeInStep;
}

void SoundsWhenParticlesEmitting::FadeInStep() {
    if (engine::AudioSource* source = _audioSource.Get(); source && source->volume() < _maxVolume)
        source->set_volume(source->volume() + engine::Time::deltaTime());
    if (!Emitting()) _action = &SoundsWhenParticlesEmitting::FadeOutStep;
}

} // namespace pinfolk
