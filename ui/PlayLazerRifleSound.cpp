/*
 * Plays the laser rifle sound on enable, and does nothing without a sounds instance or within kGap
 * seconds of the last play.
 */
#include "ui/PlayLazerRifleSound.h"

#include "battle/GameSounds.h"
#include "engine/core/Time.h"

namespace pinfolk {

void PlayLazerRifleSound::OnEnable() {
    GameSounds* sounds = GameSounds::Instance;
    const float now = engine::Time::timeSinceLevelLoad();
    if (!sounds || !(now > lastPlayTime + kGap)) return;
    sounds->PlayLazerRifleSound();
    lastPlayTime = now;
}

} // namespace pinfolk
