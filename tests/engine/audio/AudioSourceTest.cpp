/*
 * Drives audio sources through the world and checks both their own play state and what reaches the
 * shared mixer. Time moves in two ways: Frames steps the world, which also runs the voices on the
 * silent device, and Listen pulls samples straight from the mixer. The mixer and the listener's
 * volume and pause outlive a single test, so the fixture puts them back around each one. Gain
 * changes glide over Mixer::kRampFrames, so a test that wants the settled level has to render past
 * that first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

AudioClipPtr Constant(float seconds, float value) {
    // The cast drops any fraction of a frame, so a clip may be a little shorter than asked.
    const auto frames = static_cast<size_t>(seconds * AudioSystem::kSampleRate);
    return AudioClip::FromSamples("constant", std::vector<float>(frames, value), 1, AudioSystem::kSampleRate);
}

class AudioSourceTest : public testing::Test {
  protected:
    void SetUp() override {
        World::Reset();
        InstallAudio();
        // The mixer is shared by the tests, so voices left by an earlier one would spoil the
        // ActiveVoices counts.
        AudioSystem::Get().mixer().StopAll();
        AudioListener::set_volume(1.0f);
        AudioListener::set_pause(false);
        Listen(Mixer::kRampFrames); // lets a volume left by an earlier test glide back
    }
    void TearDown() override {
        World::Reset();
        // Volume and pause belong to the listener as a whole, not to an object of the world, so
        // they are set back by hand.
        AudioListener::set_volume(1.0f);
        AudioListener::set_pause(false);
    }

    // The component is added before it gets its clip, so a new source does not start by itself;
    // tests call Play when they want sound.
    AudioSource* MakeSource(AudioClipPtr clip) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->set_clip(std::move(clip));
        return source;
    }
    // The left channel of the next `frames` of the mix.
    std::vector<float> Listen(int frames) {
        // The mix is interleaved stereo: two samples a frame, the left one at the even indices.
        // Rendering also moves the voices on, so two calls in a row hear successive stretches.
        std::vector<float> out(2 * static_cast<size_t>(frames));
        AudioSystem::Get().mixer().Render(out.data(), frames);
        std::vector<float> left;
        for (size_t i = 0; i < out.size(); i += 2)
            left.push_back(out[i]);
        return left;
    }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i)
            World::Get().Frame(dt);
    }
};

struct StopCase {
    float pitch;
    int framesOfQuarterSecond; // frames of 0.25 s until a 1 s clip has stopped
};

class AudioSourceStops : public AudioSourceTest, public testing::WithParamInterface<StopCase> {};

// A 1 s clip ends after 1 / pitch seconds. At pitch 0.5, seven frames bring time() to 0.25 * 0.5 *
// 7 = 0.875, and the eighth reaches 1.0, which stops the source and sets its time back to 0.
TEST_P(AudioSourceStops, AfterLengthOverPitchInGameTime) {
    const StopCase c = GetParam();
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->set_pitch(c.pitch);
    source->Play();
    Frames(c.framesOfQuarterSecond - 1, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f * c.pitch * static_cast<float>(c.framesOfQuarterSecond - 1));
    Frames(1, 0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // The silent device has run the voice out as well.
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitch, AudioSourceStops,
                         testing::Values(StopCase{1.0f, 4}, StopCase{2.0f, 2}, StopCase{0.5f, 8}));

TEST_F(AudioSourceTest, TimeScaleDoesNotSlowSound) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->Play();
    // With the time scale at 0, scaled time stands still, yet four frames of 0.25 s still play out
    // the 1 s clip: sources follow the unscaled step.
    Time::set_timeScale(0.0f);
    Frames(4, 0.25f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsTime) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->set_loop(true);
    source->Play();
    // 10 × 0.25 s = 2.5 s, which is two full rounds of the 1 s clip and 0.5 s of the third.
    Frames(10, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), 1);
    // Clearing the loop flag lets the current round finish: from 0.5 s, two more frames reach the
    // end.
    source->set_loop(false);
    Frames(2, 0.25f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteScaleTheVoice) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->set_volume(0.5f);
    source->Play();
    // A voice starts at its volume without a glide, so the very first sample is already 0.5 * 0.5.
    EXPECT_FLOAT_EQ(Listen(4)[0], 0.25f);
    source->set_volume(0.2f);
    // A change on a sounding voice glides, so only the last sample, beyond the ramp, is compared:
    // 0.5 * 0.2 = 0.1.
    EXPECT_FLOAT_EQ(Listen(Mixer::kRampFrames + 4).back(), 0.1f);
    source->set_mute(true);
    EXPECT_EQ(Listen(Mixer::kRampFrames + 4).back(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    // Volume is clamped to 1.
    source->set_volume(7.0f);
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, OneShotsMixOverThePlayingClip) {
    AudioSource* source = MakeSource(Constant(2.0f, 0.25f));
    source->set_volume(0.8f);
    source->Play();
    source->PlayOneShot(Constant(0.001f, 0.25f), 0.5f); // 48 frames
    source->PlayOneShot(Constant(0.001f, 0.25f), 1.0f);
    const auto mix = Listen(100);
    // The source's volume scales the clip and both one-shots, and each one-shot has its own scale
    // on top: 0.25 * 0.5 = 0.125 for the first. The sum is 0.8 * 0.625 = 0.5. By frame 99 the
    // 48-frame one-shots are over and only the clip is left.
    EXPECT_FLOAT_EQ(mix[0], 0.8f * (0.25f + 0.125f + 0.25f));
    EXPECT_FLOAT_EQ(mix[99], 0.8f * 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip()->length(), 2.0f);

    source->PlayOneShot(Constant(1.0f, 0.25f), 1.0f);
    // Stop ends the one-shots along with the clip, so no voice remains.
    source->Stop();
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, OneShotPlaysOnAnIdleSourceWithoutStartingIt) {
    AudioSource* source = MakeSource(nullptr);
    source->PlayOneShot(Constant(0.5f, 0.25f));
    // isPlaying speaks for the source's own clip only; a one-shot can sound while it reads false.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(Listen(4)[0], 0.25f);
}

TEST_F(AudioSourceTest, ListenerVolumeZeroSilencesButTimeRunsOn) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->Play();
    AudioListener::set_volume(0.0f);
    // Renders the glide down to zero and throws it away, so that the next 1000 frames can be held
    // to exact silence.
    Listen(Mixer::kRampFrames);
    for (float s : Listen(1000))
        ASSERT_EQ(s, 0.0f);
    Frames(4, 0.25f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySource) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->Play();
    AudioListener::set_pause(true);
    // Two seconds, twice the clip's length, would have ended the source if the pause did not hold
    // it.
    Frames(8, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(Listen(4)[0], 0.0f);
    AudioListener::set_pause(false);
    // Pausing is no volume change: the sound is back at full level from the first sample, without
    // a glide.
    EXPECT_FLOAT_EQ(Listen(4)[0], 0.5f);
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndPlayResumes) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->Play();
    Frames(2, 0.25f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    EXPECT_EQ(Listen(4)[0], 0.0f);
    // After Pause, Play goes on from 0.5 s instead of starting over, so two more frames finish the
    // clip.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    Frames(2, 0.25f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndAClipChangeStops) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->Play();
    Frames(3, 0.25f);
    // Play on a source that is already playing starts from zero and gives up the old voice, which
    // is why the count stays at 1.
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), 1);
    source->set_clip(Constant(1.0f, 0.1f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    EXPECT_FALSE(source->isPlaying()) << "the clip came after the source was enabled";
    // Enabling again is what triggers play-on-awake, now that there is a clip to play.
    // Deactivating the object disables the source too and frees its voice.
    source->set_enabled(false);
    source->set_enabled(true);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), 0);

    source->set_playOnAwake(false);
    source->gameObject().SetActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutClipOrWhileDisabledLogsAndDoesNothing) {
    LogCapture log;
    AudioSource* empty = MakeSource(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    AudioSource* off = MakeSource(Constant(1.0f, 0.5f));
    off->set_enabled(false);
    off->Play();
    off->PlayOneShot(Constant(1.0f, 0.5f));
    EXPECT_FALSE(off->isPlaying());
    // One line each for Play without a clip, Play while disabled and PlayOneShot while disabled.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
    AudioSource* source = MakeSource(Constant(1.0f, 0.5f));
    source->set_loop(true);
    source->Play();
    source->PlayOneShot(Constant(1.0f, 0.5f));
    Destroy(&source->gameObject());
    // Destruction waits for the end of the frame, so one has to run. At 0.01 s it is far too short
    // for the looping clip or the 1 s one-shot to end by itself.
    Frames(1, 0.01f);
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, MoreSourcesThanVoicesKeepTheirOwnPlayState) {
    std::vector<AudioSource*> sources;
    // Eight sources more than there are voices, so some must lose theirs. Play state is kept by
    // the source, not read from the mixer, so those still count as playing.
    for (int i = 0; i < AudioSystem::kMaxVoices + 8; ++i) {
        sources.push_back(MakeSource(Constant(1.0f, 0.01f)));
        sources.back()->Play();
    }
    EXPECT_EQ(AudioSystem::Get().mixer().ActiveVoices(), AudioSystem::kMaxVoices);
    for (AudioSource* s : sources)
        EXPECT_TRUE(s->isPlaying());
    for (float s : Listen(64))
        EXPECT_LT(s, 1.0f);
}

} // namespace
