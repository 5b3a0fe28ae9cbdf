/*
 * Tests the mixer alone, with no device or world: each test builds its own Mixer, starts constant
 * or simple clips and reads the interleaved stereo that Render writes. Constant clips make gain
 * visible as plain sample values and length as a count of non-zero frames. Voices are held by id,
 * and an id must stop matching once its voice has ended or its slot has gone to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

using engine::AudioClip;
using engine::Mixer;
using engine::VoiceParams;

constexpr int kRate = 48000;

engine::AudioClipPtr Constant(int frames, float value, int frequency = kRate) {
    return AudioClip::FromSamples("constant", std::vector<float>(static_cast<size_t>(frames), value), 1,
                                  frequency);
}

// Frames of the left channel that carry sound.
int SoundingFrames(const std::vector<float>& out) {
    // Compares with exact zero, so the count is right only for clips whose own samples are never
    // zero.
    int n = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        n += out[i] != 0.0f;
    return n;
}

// The expected length is 4800 * (kRate / clipFrequency) / pitch. A clip at half the rate lasts
// 9600 output frames at pitch 1 and 4800 at pitch 2.
struct RateCase {
    int clipFrequency;
    float pitch;
    int expectedFrames;
};

class MixerRate : public testing::TestWithParam<RateCase> {};

TEST_P(MixerRate, ClipLastsItsFramesOverPitchAndRateRatio) {
    const RateCase c = GetParam();
    Mixer mixer(kRate, 4);
    const auto voice = mixer.Play(Constant(4800, 0.5f, c.clipFrequency), {1.0f, c.pitch, false, 0.0f});
    // Longer than the longest case of 9600 frames, so each voice ends inside this one block and
    // the rest must be silence.
    std::vector<float> out(2 * 20000);
    mixer.Render(out.data(), 20000);
    EXPECT_EQ(SoundingFrames(out), c.expectedFrames);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitch, MixerRate,
                         testing::Values(RateCase{kRate, 1.0f, 4800}, RateCase{kRate, 2.0f, 2400},
                                         RateCase{kRate, 0.5f, 9600}, RateCase{kRate / 2, 1.0f, 9600},
                                         RateCase{kRate / 2, 2.0f, 4800}));

// At pitch 2 the 1000 clip frames last 500 output frames. After 499 the voice still has one to
// give, and the single frame of the next block ends it, so no position is lost between blocks.
TEST(Mixer, EndsExactlyAfterTheLastFrameAcrossBlocks) {
    Mixer mixer(kRate, 4);
    const auto voice = mixer.Play(Constant(1000, 0.5f), {1.0f, 2.0f, false, 0.0f});
    std::vector<float> out(2 * 499);
    mixer.Render(out.data(), 499);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Render(out.data(), 1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, GainScalesAmplitudeLinearlyBelowTheClipKnee) {
    for (float gain : {1.0f, 0.5f, 0.25f, 0.0f}) {
        Mixer mixer(kRate, 4);
        mixer.Play(Constant(1000, 0.5f), {gain, 1.0f, false, 0.0f});
        std::vector<float> out(2 * 100);
        mixer.Render(out.data(), 100);
        EXPECT_FLOAT_EQ(out[0], 0.5f * gain) << "gain " << gain;
        // Index 199 is the right channel of frame 99: a mono clip feeds both sides, and the gain
        // holds from the first frame to the last.
        EXPECT_FLOAT_EQ(out[199], 0.5f * gain) << "gain " << gain;
    }
}

TEST(Mixer, GainChangeGlidesThenHolds) {
    Mixer mixer(kRate, 4);
    const auto voice = mixer.Play(Constant(10000, 0.5f), {1.0f, 1.0f, true, 0.0f});
    mixer.SetGain(voice, 0.5f);
    std::vector<float> out(2 * 1024);
    // The first frame must already be on its way down from 0.5 but not yet at 0.25, since a jump
    // would click. The last frame must have arrived at 0.5 * 0.5.
    mixer.Render(out.data(), 1024);
    EXPECT_GT(out[0], 0.25f);
    EXPECT_LT(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 1023], 0.25f);
}

TEST(Mixer, VoicesSumAndLoudSumsAreSoftClipped) {
    Mixer mixer(kRate, 16);
    mixer.Play(Constant(1000, 0.3f), {});
    mixer.Play(Constant(1000, 0.2f), {});
    std::vector<float> out(2 * 10);
    mixer.Render(out.data(), 10);
    // 0.3 + 0.2 passes unchanged, as quiet sums stay below the soft clipper's knee.
    EXPECT_FLOAT_EQ(out[0], 0.5f);

    float previous = 0.0f;
    // Up to 12 * 0.9 = 10.8 goes in. The output must stay under 1 and still grow with each voice,
    // which a hard clamp would fail. A new mixer for each count keeps the earlier voices out.
    for (int voices = 1; voices <= 12; ++voices) {
        Mixer loud(kRate, 16);
        for (int i = 0; i < voices; ++i)
            loud.Play(Constant(1000, 0.9f), {});
        loud.Render(out.data(), 10);
        EXPECT_LT(out[0], 1.0f) << voices << " voices";
        EXPECT_GT(out[0], previous) << "louder input must stay louder";
        previous = out[0];
    }
}

TEST(Mixer, LoopingVoicePlaysOnAndWrapsWithoutGaps) {
    Mixer mixer(kRate, 4);
    std::vector<float> ramp(100);
    // Runs from 0.1 to 0.595 and never touches zero, so a single silent frame at the seam would
    // show in the count.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.1f + 0.005f * static_cast<float>(i);
    const auto voice = mixer.Play(AudioClip::FromSamples("ramp", ramp, 1, kRate), {1.0f, 1.0f, true, 0.0f});
    std::vector<float> out(2 * 1000);
    mixer.Render(out.data(), 1000);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_EQ(SoundingFrames(out), 1000);
    // Frame 250 is 50 frames into the third round of the 100-frame clip.
    EXPECT_FLOAT_EQ(out[2 * 250], ramp[50]);
}

TEST(Mixer, StereoClipKeepsItsChannels) {
    Mixer mixer(kRate, 4);
    // Samples are interleaved left, right, so this clip is two frames long.
    mixer.Play(AudioClip::FromSamples("lr", {0.1f, -0.2f, 0.1f, -0.2f}, 2, kRate), {});
    std::vector<float> out(2 * 2);
    mixer.Render(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.2f);
}

TEST(Mixer, VoiceCapTakesOverQuietestThenOldestAndSparesLoops) {
    Mixer mixer(kRate, 4);
    const auto clip = Constant(48000, 0.1f);
    const auto a = mixer.Play(clip, {0.9f, 1.0f, false, 0.0f});
    const auto quiet = mixer.Play(clip, {0.2f, 1.0f, false, 0.0f});
    const auto c = mixer.Play(clip, {0.8f, 1.0f, false, 0.0f});
    const auto quietLoop = mixer.Play(clip, {0.1f, 1.0f, true, 0.0f});
    // With all four voices taken, the fifth needs a slot. The loop at gain 0.1 is the quietest but
    // is spared, so the one at 0.2 goes.
    const auto e = mixer.Play(clip, {0.5f, 1.0f, false, 0.0f});
    EXPECT_EQ(mixer.ActiveVoices(), 4);
    EXPECT_FALSE(mixer.IsPlaying(quiet));
    EXPECT_TRUE(mixer.IsPlaying(a) && mixer.IsPlaying(c) && mixer.IsPlaying(quietLoop) && mixer.IsPlaying(e));

    // At equal gain the voice that started first gives way.
    Mixer equal(kRate, 2);
    const auto first = equal.Play(clip, {});
    const auto second = equal.Play(clip, {});
    const auto third = equal.Play(clip, {});
    EXPECT_FALSE(equal.IsPlaying(first));
    EXPECT_TRUE(equal.IsPlaying(second) && equal.IsPlaying(third));

    for (int i = 0; i < 50; ++i)
        mixer.Play(clip, {});
    EXPECT_EQ(mixer.ActiveVoices(), 4);
}

TEST(Mixer, MasterGainZeroSilencesAfterItsGlide) {
    Mixer mixer(kRate, 4);
    mixer.Play(Constant(48000, 0.5f), {});
    mixer.SetMasterGain(0.0f);
    std::vector<float> out(2 * 512);
    mixer.Render(out.data(), 512);
    // The glide starts from full gain, so the first block is still heard; it must be over within
    // those 512 frames, as the second block is exact silence.
    EXPECT_GT(out[0], 0.0f);
    mixer.Render(out.data(), 512);
    EXPECT_EQ(SoundingFrames(out), 0);
}

TEST(Mixer, PausedMixerIsSilentAndHoldsItsVoices) {
    Mixer mixer(kRate, 4);
    const auto voice = mixer.Play(Constant(100, 0.5f), {});
    mixer.SetPaused(true);
    std::vector<float> out(2 * 512);
    mixer.Render(out.data(), 512);
    // Neither Render nor Skip may move a paused voice. Either would have run past the 100-frame
    // clip, yet all 100 frames sound after the pause.
    mixer.Skip(512);
    EXPECT_EQ(SoundingFrames(out), 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.SetPaused(false);
    mixer.Render(out.data(), 512);
    EXPECT_EQ(SoundingFrames(out), 100);
}

TEST(Mixer, SkipMovesVoicesOnLikeRender) {
    Mixer mixer(kRate, 4);
    const auto voice = mixer.Play(Constant(1000, 0.5f), {1.0f, 2.0f, false, 0.0f});
    // The same 500-frame voice as in the block test, moved on without producing samples; it must
    // end on the same frame.
    mixer.Skip(499);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Skip(1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, StoppedOrReusedIdsReadAsNotPlaying) {
    // With one voice only, the second Play has to reuse the first slot. The index is then equal,
    // so the id must hold something more to tell the two apart.
    Mixer mixer(kRate, 1);
    const auto clip = Constant(1000, 0.5f);
    const auto first = mixer.Play(clip, {});
    mixer.Stop(first);
    EXPECT_FALSE(mixer.IsPlaying(first));
    const auto second = mixer.Play(clip, {});
    EXPECT_EQ(second.index, first.index);
    EXPECT_FALSE(mixer.IsPlaying(first));
    mixer.SetGain(first, 0.0f); // a stale id touches nothing
    std::vector<float> out(2 * 4);
    mixer.Render(out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // A null clip and a clip without frames start no voice, and the id they return reads as false.
    EXPECT_FALSE(mixer.Play(nullptr, {}));
    EXPECT_FALSE(mixer.Play(Constant(0, 0.0f), {}));
}

} // namespace
