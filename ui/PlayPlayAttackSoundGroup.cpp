/*
 * Plays the chosen group on enable at a random pitch: with the default fields, a draw of 0.5 gives
 * 0.8 + 0.5 * 0.4 = 1.0.
 */
#include "ui/PlayPlayAttackSoundGroup.h"

#include "battle/GameSounds.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace pinfolk {

void PlayPlayAttackSoundGroup::OnEnable() {
    GameSounds* sounds = GameSounds::Instance;
    const float now = engine::Time::timeSinceLevelLoad();
    if (!sounds || !(now > lastPlayTime + kGap)) return;
    sounds->PlayAttackSound(_soundsGroup, _pitchMin + engine::Random::value() * _pitchAddRandomMultiplier);
    lastPlayTime = now;
}

} // namespace pinfolk
