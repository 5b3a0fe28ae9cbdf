/*
 * Runs the sound components on a silent audio output and checks which sources play and with what
 * clip, pitch and volume. The fixture gives each test an empty world, cleared resources and a
 * fixed random seed. The tests then advance the world in frames of 1/60 s, which lets components
 * start and lets fades and minimum gaps run their course. The music is steered by events raised
 * through GameModel, while the rifle and attack components are judged by the sources of the sound
 * bank that they set playing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameSounds.h"
#include "battle/SoundsGroup.h"
#include "content/GameSoundsTemplate.h"
#include "content/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "model/GameModel.h"
#include "ui/CreateMusic.h"
#include "ui/GameMusic.h"
#include "ui/PlayPlayAttackSoundGroup.h"
#include "ui/PlayRifleSound.h"
#include "ui/SoundsWhenParticlesEmitting.h"

namespace pinfolk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::World::Reset();
        engine::Resources::Clear();
        engine::InstallAudio(engine::AudioOutput::Silent);
        // A fixed seed makes the random clips and pitches the same on every run, so a check over
        // many draws cannot fail now and then.
        engine::Random::InitState(5);
        // These listener lists are static and survive a world reset. The music test expects a
        // count of exactly zero at its end, so leftovers must go first.
        GameModel::OnPlayerStandDown.Clear();
        GameModel::OnBattleSceneStarted.Clear();
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Log::SetQuiet(false);
    }

    static engine::AudioSource* Source(const std::string& name = "source") {
        auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        // With this off, a source stays idle until something asks it to play, which the checks on
        // idle sources rely on.
        source->set_playOnAwake(false);
        return source;
    }
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. Without it, 0.3 s could come out as 17.99
        // frames and be cut to 17 instead of 18.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            engine::World::Get().Frame(kFrame);
    }
};

TEST_F(SoundsTest, AGroupPlaysARandomClipOnItsFirstIdleSourceOnly) {
    SoundsGroup group;
    group._soundClips = SoundBank::Group("Sword");
    ASSERT_GE(group._soundClips.size(), 2u);
    engine::AudioSource* busy = Source();
    engine::AudioSource* first = Source();
    engine::AudioSource* second = Source();
    busy->set_clip(SoundBank::Get("Button"));
    busy->Play();
    // The order matters, because the group searches from the front: the busy source comes first so
    // that it has to be skipped.
    group._audioSource = {busy, first, second};

    group.PlayRandomSound(engine::Vector3{3, 0, 4});
    EXPECT_EQ(busy->clip(), SoundBank::Get("Button")) << "a playing source is left alone";
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->transform().position(), (engine::Vector3{3, 0, 4}));
    EXPECT_FALSE(second->isPlaying());
    group.PlayRandomSound(1.5f);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(second->pitch(), 1.5f);
    // Every source busy: the request is dropped.
    const auto clipBefore = second->clip();
    // No frame has run since the earlier calls, so all three sources are still playing and none is
    // free to take this one.
    group.PlayRandomSound();
    EXPECT_EQ(second->clip(), clipBefore);

    // Over many draws every clip of the group comes up.
    std::vector<bool> seen(group._soundClips.size());
    // Only the first source is freed in each round, so each draw lands there and its clip can be
    // read back. With two clips and even odds, the chance that 200 draws miss one of them is 2 in
    // 2^200.
    for (int i = 0; i < 200; ++i) {
        first->Stop();
        group.PlayRandomSound();
        for (size_t c = 0; c < seen.size(); ++c)
            seen[c] = seen[c] || first->clip() == group._soundClips[c];
    }
    for (size_t c = 0; c < seen.size(); ++c)
        EXPECT_TRUE(seen[c]) << c;

    // This group has an idle source, so the only thing that can stop it is the empty clip list,
    // from which no random index can be drawn.
    SoundsGroup silent;
    silent._audioSource = {Source()};
    silent.PlayRandomSound();
    EXPECT_FALSE(silent._audioSource[0]->isPlaying()) << "a group without clips plays nothing";
}

TEST_F(SoundsTest, TheBankFillsEverySlotAndAttackGroupsOutsideTheArrayPlayNothing) {
    engine::GameObject* bank = BuildGameSounds();
    GameSounds* sounds = bank->GetComponent<GameSounds>();
    ASSERT_TRUE(sounds);
    // The shared instance is looked at only after one frame has given the new components the
    // chance to start.
    engine::World::Get().Frame(kFrame);
    EXPECT_EQ(GameSounds::Instance, sounds);
    for (const engine::Ref<engine::AudioSource>* single :
         {&sounds->_buttonSound, &sounds->_robotReadySound, &sounds->_goblinReadySound,
          &sounds->_wizardReadySound}) {
        ASSERT_TRUE(*single);
        EXPECT_TRUE((*single)->clip());
    }
    for (const SoundsGroup* group : {&sounds->_soldierReadySound, &sounds->_winSounds, &sounds->_swordSounds,
                                     &sounds->_splatSounds, &sounds->_battleStartSound, &sounds->_rifleSounds,
                                     &sounds->_lazerRifleounds, &sounds->_sniperRifleTime, &sounds->_dryFire,
                                     &sounds->_reload, &sounds->_explosion, &sounds->_rocketLaunch}) {
        EXPECT_FALSE(group->_soundClips.empty());
        EXPECT_FALSE(group->_audioSource.empty());
    }
    ASSERT_EQ(sounds->_attackSounds.size(), SoundBank::AttackGroups().size());

    // Counts over the whole bank, so zero means that no group at all has started a sound.
    auto playing = [&] {
        int count = 0;
        for (engine::AudioSource* source : bank->GetComponentsInChildren<engine::AudioSource>())
            count += source->isPlaying() ? 1 : 0;
        return count;
    };
    // These are the nearest indexes on either side of the valid range, -1 and the size itself.
    sounds->PlayAttackSound(-1, 1.0f);
    sounds->PlayAttackSound(static_cast<int>(sounds->_attackSounds.size()), 1.0f);
    // The zero expected below covers this call as well: it starts nothing, although the win group
    // has clips and sources.
    sounds->PlayVictorySound();
    EXPECT_EQ(playing(), 0);
    sounds->PlayAttackSound(0, 0.9f);
    EXPECT_EQ(playing(), 1);
    sounds->PlayRifleSound();
    // No rifle sound has played yet, so the first source in the group is the one taken. Its pitch
    // is drawn at random, hence a range and not a single value.
    const engine::AudioSource* rifle = sounds->_rifleSounds._audioSource[0].Get();
    EXPECT_TRUE(rifle->isPlaying());
    EXPECT_GE(rifle->pitch(), 0.7f);
    EXPECT_LE(rifle->pitch(), 1.2f);
    sounds->PlayButtonSound();
    EXPECT_TRUE(sounds->_buttonSound->isPlaying());
}

TEST_F(SoundsTest, MusicGlidesDownAtVictoryAndBackWhenABattleStarts) {
    auto* music = engine::GameObject::Create("Music");
    auto* source = music->AddComponent<engine::AudioSource>();
    source->set_playOnAwake(false);
    auto* control = music->AddComponent<GameMusic>();
    // The source is assigned before the first frame, so the control already has it when it starts
    // to run.
    control->_audio = source;
    engine::World::Get().Frame(kFrame);
    GameModel::PlayerStandDown();
    EXPECT_EQ(control->targetVolume, 0.1f);
    // The volume moves by 0.5 per second: 1 to 0.5 in the first second, then 0.4 more in 0.8 s.
    // The tolerance of 0.02 leaves room for about two frames, each worth 0.0083. At the target the
    // tolerance is much tighter, since the glide must stop there and not overshoot.
    Run(1.0f);
    EXPECT_NEAR(source->volume(), 0.5f, 0.02f);
    Run(0.8f);
    EXPECT_NEAR(source->volume(), 0.1f, 1e-4f) << "1 to 0.1 takes 1.8 s";
    GameModel::RaiseBattleSceneStarted();
    // Half a second at the same rate adds 0.25 to 0.1, which gives 0.35.
    Run(0.5f);
    EXPECT_NEAR(source->volume(), 0.35f, 0.02f);
    // The event lists are static, so a listener left in them could be called after its object is
    // gone.
    music->SetActive(false);
    EXPECT_EQ(GameModel::OnPlayerStandDown.Count(), 0u) << "a disabled music control leaves the events";
}

TEST_F(SoundsTest, CreateMusicAdoptsTheSceneMusicOrSpawnsIt) {
    // The template has to be registered before the frame in which the holder looks for music to
    // spawn.
    RegisterMusicTemplate();
    auto* holder = engine::GameObject::Create("Holder");
    // The holder stands away from the origin so that a local position of zero proves the music was
    // placed at its parent; music left at the world origin would read -5.
    holder->transform().set_position({5, 0, 0});
    holder->AddComponent<CreateMusic>();
    engine::World::Get().Frame(kFrame);
    engine::GameObject* music = engine::GameObject::Find("Music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->transform().parent(), &holder->transform());
    EXPECT_EQ(music->transform().localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(music->GetComponent<GameMusic>());

    // A second holder (the next scene's) takes the existing music instead of making another.
    auto* next = engine::GameObject::Create("Next");
    next->AddComponent<CreateMusic>();
    engine::World::Get().Frame(kFrame);
    EXPECT_EQ(music->transform().parent(), &next->transform());
    // Find returns a single object and could not reveal a duplicate, so the whole world is counted
    // by name.
    int count = 0;
    for (engine::GameObject* go : engine::World::Get().Objects())
        count += go->name() == "Music" ? 1 : 0;
    EXPECT_EQ(count, 1);
}

TEST_F(SoundsTest, ASoundFollowsItsParticleEffect) {
    auto* effect = engine::GameObject::Create("Flame");
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    particles->emission.enabled = false;
    auto* source = effect->AddComponent<engine::AudioSource>();
    source->set_volume(1.0f);
    auto* follow = effect->AddComponent<SoundsWhenParticlesEmitting>();
    follow->_particleSystem = particles;
    follow->_audioSource = source;
    follow->_maxVolume = 0.6f;
    engine::World::Get().Frame(kFrame);
    // The volume drops from 1 to 0 within one frame, so an effect that starts without emission is
    // muted at once and not faded out.
    EXPECT_EQ(source->volume(), 0.0f);
    particles->emission.enabled = true;
    Run(0.3f);
    // The fade runs at 1 per second: 0.3 after 0.3 s, held at the maximum of 0.6, then back to 0.4
    // after 0.2 s without emission. A frame is worth about 0.017, so the tolerances allow for one
    // or so.
    EXPECT_NEAR(source->volume(), 0.3f, 0.03f);
    Run(1.0f);
    EXPECT_NEAR(source->volume(), 0.6f, 0.02f);
    particles->emission.enabled = false;
    Run(0.2f);
    EXPECT_NEAR(source->volume(), 0.4f, 0.03f);
}

TEST_F(SoundsTest, PlayOnEnableSoundsAtMostOncePerGap) {
    engine::GameObject* bank = BuildGameSounds();
    engine::World::Get().Frame(kFrame);
    GameSounds* sounds = bank->GetComponent<GameSounds>();
    auto playingIn = [](const SoundsGroup& group) {
        int count = 0;
        for (const auto& source : group._audioSource)
            count += source->isPlaying() ? 1 : 0;
        return count;
    };

    auto* gun = engine::GameObject::Create("Gun");
    gun->AddComponent<PlayRifleSound>();
    EXPECT_EQ(playingIn(sounds->_rifleSounds), 0) << "silent within the first 0.3 s after the scene load";
    Run(0.4f);
    // The sound is tied to being enabled, so switching the object off and on is what triggers it
    // again.
    gun->SetActive(false);
    gun->SetActive(true);
    EXPECT_EQ(playingIn(sounds->_rifleSounds), 1);
    gun->SetActive(false);
    gun->SetActive(true);
    EXPECT_EQ(playingIn(sounds->_rifleSounds), 1) << "within the gap";
    Run(0.35f);
    gun->SetActive(false);
    gun->SetActive(true);
    // Two are playing because the first clip is still running after 0.35 s, so the second had to
    // take another source. A much shorter rifle clip would break this count.
    EXPECT_EQ(playingIn(sounds->_rifleSounds), 2);

    auto* hit = engine::GameObject::Create("Hit");
    // The object is switched off before the component is added, so the group number can be set
    // before the component is first enabled.
    hit->SetActive(false);
    auto* attack = hit->AddComponent<PlayPlayAttackSoundGroup>();
    attack->_soundsGroup = -1;
    hit->SetActive(true);
    for (const SoundsGroup& group : sounds->_attackSounds)
        EXPECT_EQ(playingIn(group), 0);
    // Time has to pass between the two enables, or the second could be swallowed by the minimum
    // gap.
    Run(0.25f);
    hit->SetActive(false);
    attack->_soundsGroup = 1;
    hit->SetActive(true);
    EXPECT_EQ(playingIn(sounds->_attackSounds[1]), 1);
    const float pitch = sounds->_attackSounds[1]._audioSource[0]->pitch();
    EXPECT_GE(pitch, 0.8f);
    EXPECT_LE(pitch, 1.2f);
}

} // namespace
} // namespace pinfolk
