#pragma once
#include <vector>

#include "battle/SoundsGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pinfolk {

// The scene's sound bank; reached through Instance, set when it starts. Single sources play their own
// clip; groups play a random clip of theirs on their first idle source.
class GameSounds : public engine::Behaviour {
  public:
    static inline GameSounds* Instance = nullptr;

    engine::Ref<engine::AudioSource> _buttonSound;
    engine::Ref<engine::AudioSource> _robotReadySound;
    SoundsGroup _soldierReadySound;
    engine::Ref<engine::AudioSource> _goblinReadySound;
    engine::Ref<engine::AudioSource> _wizardReadySound;
    // No operation plays it.
    SoundsGroup _winSounds;
    SoundsGroup _swordSounds;
    SoundsGroup _splatSounds;
    SoundsGroup _battleStartSound;
    SoundsGroup _rifleSounds;
    SoundsGroup _lazerRifleounds;
    SoundsGroup _sniperRifleTime;
    SoundsGroup _dryFire;
    // By the group index units give (`_attackSoundsGroupA`).
    std::vector<SoundsGroup> _attackSounds;
    SoundsGroup _reload;
    SoundsGroup _explosion;
    SoundsGroup _rocketLaunch;

    void PlayButtonSound() { Play(_buttonSound); }
    void PlayRobotReadySound() { Play(_robotReadySound); }
    void PlaySoldierReadySound(float pitch) { _soldierReadySound.PlayRandomSound(pitch); }
    void PlayGoblinReadySound() { Play(_goblinReadySound); }
    void PlayWizardReadySound() { Play(_wizardReadySound); }
    void PlaySwordSounds(const engine::Vector3& position) { _swordSounds.PlayRandomSound(position); }
    void PlaySplatSounds(const engine::Vector3& position) { _splatSounds.PlayRandomSound(position); }
    void BattleStartSound(float pitch) { _battleStartSound.PlayRandomSound(pitch); }
    // At a pitch drawn from [0.7, 1.2].
    void PlayRifleSound();
    void PlayLazerRifleSound();
    void PlaySniperRifleSound() { _sniperRifleTime.PlayRandomSound(); }
    void PlayDryFireSound() { _dryFire.PlayRandomSound(); }
    // A group outside the array (-1 among them) plays nothing.
    void PlayAttackSound(int group, float pitch) {
        if (group < 0 || group >= static_cast<int>(_attackSounds.size())) return;
        _attackSounds[static_cast<size_t>(group)].PlayRandomSound(pitch);
    }
    void PlayReload() { _reload.PlayRandomSound(); }
    void PlayExplosion() { _explosion.PlayRandomSound(); }
    void PlayRocketLaunch() { _rocketLaunch.PlayRandomSound(); }
    // Victory has no sound of its own.
    void PlayVictorySound() {}

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

  private:
    static void Play(const engine::Ref<engine::AudioSource>& source) {
        if (engine::AudioSource* s = source.Get()) s->Play();
    }
};

} // namespace pinfolk
