/*
 * Creates the scene's audio sources and fills the slots of GameSounds with them, and registers the
 * looping music as a template. Single makes one source with a fixed clip; Group makes a pool
 * beside a shared list of clips and sets none on its sources. The clips come from SoundBank, so
 * SoundBank::Build has to run first.
 */
#include "content/GameSoundsTemplate.h"

#include <string>

#include "battle/GameSounds.h"
#include "content/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "ui/GameMusic.h"

namespace pinfolk {

namespace {

constexpr int kSmallPool = 2;
constexpr int kBattlePool = 4; // sounds many units make at once: swords, deaths, attacks

engine::AudioSource* AddSource(engine::GameObject& bank, const std::string& name) {
    auto* holder = engine::GameObject::Create(name, &bank.transform());
    auto* source = holder->AddComponent<engine::AudioSource>();
    // Off, because these sounds would otherwise play as soon as the scene opens.
    source->set_playOnAwake(false);
    return source;
}

engine::Ref<engine::AudioSource> Single(engine::GameObject& bank, const std::string& clip) {
    engine::AudioSource* source = AddSource(bank, clip);
    source->set_clip(SoundBank::Get(clip));
    return source;
}

// A spatialBlend of 0 sounds the same wherever the listener is, while 1 places the sound in the
// world. For "Sword" with a pool of 4 the sources are named "Sword 1" to "Sword 4".
SoundsGroup Group(engine::GameObject& bank, const std::string& clips, int pool, float spatialBlend = 0.0f) {
    SoundsGroup group;
    group._soundClips = SoundBank::Group(clips);
    for (int i = 0; i < pool; ++i) {
        engine::AudioSource* source = AddSource(bank, clips + " " + std::to_string(i + 1));
        source->set_spatialBlend(spatialBlend);
        group._audioSource.emplace_back(source);
    }
    return group;
}

} // namespace

engine::GameObject* BuildGameSounds() {
    auto* bank = engine::GameObject::Create("GameSounds");
    auto* sounds = bank->AddComponent<GameSounds>();
    sounds->_buttonSound = Single(*bank, "Button");
    sounds->_robotReadySound = Single(*bank, "RobotReady");
    sounds->_soldierReadySound = Group(*bank, "SoldierReady", kSmallPool);
    sounds->_goblinReadySound = Single(*bank, "GoblinReady");
    sounds->_wizardReadySound = Single(*bank, "WizardReady");
    sounds->_winSounds = Group(*bank, "Win", 1);
    sounds->_swordSounds = Group(*bank, "Sword", kBattlePool, 1.0f);
    sounds->_splatSounds = Group(*bank, "Splat", kBattlePool, 1.0f);
    sounds->_battleStartSound = Group(*bank, "BattleStart", 1);
    sounds->_rifleSounds = Group(*bank, "Rifle", kBattlePool);
    sounds->_lazerRifleounds = Group(*bank, "LazerRifle", kBattlePool);
    sounds->_sniperRifleTime = Group(*bank, "SniperRifle", 1);
    sounds->_dryFire = Group(*bank, "DryFire", 1);
    // One pool for each attack group, in the order of AttackGroups, so an index into _attackSounds
    // is also an index into that list.
    for (const std::string& name : SoundBank::AttackGroups())
        sounds->_attackSounds.push_back(Group(*bank, name, kBattlePool, 1.0f));
    sounds->_reload = Group(*bank, "Reload", 1);
    sounds->_explosion = Group(*bank, "Explosion", kSmallPool, 1.0f);
    sounds->_rocketLaunch = Group(*bank, "RocketLaunch", 1);
    return bank;
}

void RegisterMusicTemplate() {
    engine::Resources::Register("Music/Music", [] {
        auto* music = engine::GameObject::Create("Music");
        auto* source = music->AddComponent<engine::AudioSource>();
        // The clip is fetched when the template is built, not when it is registered.
        source->set_clip(SoundBank::Get("Music"));
        source->set_loop(true);
        source->set_playOnAwake(true);
        music->AddComponent<GameMusic>()->_audio = source;
        return music;
    });
}

} // namespace pinfolk
