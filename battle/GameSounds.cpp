/*
 * Plays the two rifle groups, drawing a new pitch for each shot so that repeated fire varies.
 */
#include "battle/GameSounds.h"

#include "engine/core/Random.h"

namespace pinfolk {

namespace {
float GunPitch() {
    return 0.7f + engine::Random::value() * 0.5f;
}
} // namespace

void GameSounds::PlayRifleSound() {
    _rifleSounds.PlayRandomSound(GunPitch());
}

void GameSounds::PlayLazerRifleSound() {
    _lazerRifleounds.PlayRandomSound(GunPitch());
}

} // namespace pinfolk
