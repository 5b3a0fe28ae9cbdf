/*
 * Plays the rifle shot on enable; a skipped enable leaves lastPlayTime alone, so it doesn't
 * lengthen the silence.
 */
#include "ui/PlayRifleSound.h"

#include "battle/GameSounds.h"
#include "engine/core/Time.h"

namespace pinfolk {

void PlayRifleSound::OnEnable() {
    GameSounds* sounds = GameSounds::Instance;
    const float now = engine::Time::timeSinceLevelLoad();
    if (!sounds || !(now > lastPlayTime + kGap)) return;
    sounds->PlayRifleSound();
    lastPlayTime = now;
}

} // namespace pinfolk
