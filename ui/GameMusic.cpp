/*
 * Glides the music towards a target volume. Game events change just the target; Update does the
 * moving, so a new event in mid-glide turns it smoothly.
 */
#include "ui/GameMusic.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "model/GameModel.h"

namespace pinfolk {

void GameMusic::OnEnable() {
    GameModel::OnPlayerStandDown.Subscribe(this, &GameMusic::LowerMusic);
    GameModel::OnBattleSceneStarted.Subscribe(this, &GameMusic::RaiseMusic);
}

void GameMusic::OnDisable() {
    GameModel::OnPlayerStandDown.Unsubscribe(this, &GameMusic::LowerMusic);
    GameModel::OnBattleSceneStarted.Unsubscribe(this, &GameMusic::RaiseMusic);
}

void GameMusic::Update() {
    engine::AudioSource* audio = _audio.Get();
    if (!audio) return;
    const float step = kGlideRate * engine::Time::deltaTime();
    const float volume = audio->volume();
    // The min and max stop the last step exactly on the target. From 1.0 down to 0.1 takes 1.8
    // seconds.
    if (volume < targetVolume)
        audio->set_volume(std::min(targetVolume, volume + step));
    else if (volume > targetVolume)
        audio->set_volume(std::max(targetVolume, volume - step));
}

} // namespace pinfolk
