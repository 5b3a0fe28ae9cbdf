// Audio cost: the mixer's render at three voice counts, as a multiple of real time, and the start-up
// synthesis of the sound bank, as seconds of sound made per second of work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "content/SoundBank.h"
#include "engine/audio/Mixer.h"

namespace {

void BM_MixerRender(benchmark::State& state) {
    constexpr int kBlock = 1024;
    const auto voices = static_cast<int>(state.range(0));
    engine::Mixer mixer(48000, 32);
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i % 100 < 50) ? 0.1f : -0.1f;
    const auto clip = engine::AudioClip::FromSamples("tone", std::move(tone), 1, 48000);
    for (int i = 0; i < voices; ++i)
        mixer.Play(clip, {0.5f, 0.8f + 0.01f * static_cast<float>(i), true, 0.0f});
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        mixer.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = voices;
    // Seconds of sound mixed per second of work: how many times faster than the card needs it.
    state.counters["mixed_seconds_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / 48000.0, benchmark::Counter::kIsRate);
}

void BM_SoundBankBuild(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pinfolk::SoundBank::Build();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double seconds = 0.0;
    for (const auto& clip : pinfolk::SoundBank::All())
        seconds += clip->length();
    state.counters["clips"] = static_cast<double>(pinfolk::SoundBank::All().size());
    state.counters["sound_seconds"] = seconds;
    state.counters["sound_seconds_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_MixerRender)->Arg(1)->Arg(8)->Arg(32);
// The bank is made once per run, so this is one measured build.
BENCHMARK(BM_SoundBankBuild)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
