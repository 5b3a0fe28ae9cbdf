/*
 * Opens the shared audio system under an SDL driver chosen through the environment. An unknown
 * driver must leave the device silent with one log line, while the dummy driver must play a voice
 * to its end with no Render call from the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

TEST(AudioDevice, MissingSoundCardFallsBackToSilenceWithOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(AudioSystem::Get().OpenDevice());
    EXPECT_TRUE(AudioSystem::Get().device().silent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("playing silently"));
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, CardThreadPullsTheMix) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem& system = AudioSystem::Get();
    if (!system.OpenDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_FALSE(system.device().silent());
    const auto voice = system.mixer().Play(
        AudioClip::FromSamples("blip", std::vector<float>(480, 0.5f), 1, AudioSystem::kSampleRate), {});
    // Waits at most 500 × 10 ms = 5 s for the 480-frame clip and leaves as soon as its voice has
    // ended.
    for (int i = 0; i < 500 && system.mixer().IsPlaying(voice); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(system.mixer().IsPlaying(voice));
    ShutdownAudio();
    EXPECT_TRUE(system.device().silent());
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
