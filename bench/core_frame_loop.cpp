// Frame-loop overhead: objects with one empty-Update behaviour each, frames per second at three sizes;
// and the worker pool's hand-over: a frame's worth of short parallel phases back to back, separated by a
// little serial work, on 1 and 8 threads (a phase's time on 8 against 1 is its speedup, overhead included).
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"

#include <cmath>
#include <vector>

namespace {

class Empty : public engine::Behaviour {
  public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::World::Reset();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("o")->AddComponent<Empty>();
    engine::World::Get().Frame(1.0f / 60.0f); // starts
    for (auto _ : state)
        engine::World::Get().Frame(1.0f / 60.0f);
    state.counters["objects"] = count;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["object_frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    engine::World::Reset();
}

// Ten phases a frame over `items` slots, each slot some arithmetic, with a short serial gap between.
void BM_PhaseHandOver(benchmark::State& state) {
    const auto threads = static_cast<int>(state.range(0));
    const auto items = static_cast<size_t>(state.range(1));
    engine::Workers& workers = engine::Workers::Get();
    workers.SetThreads(threads);
    std::vector<float> slots(items, 1.0f);
    float serial = 0.0f;
    for (auto _ : state) {
        for (int phase = 0; phase < 10; ++phase) {
            workers.ParallelFor(items, 16, [&](size_t begin, size_t end, int) {
                for (size_t i = begin; i < end; ++i)
                    for (int k = 0; k < 64; ++k)
                        slots[i] = std::sqrt(slots[i] * 1.0001f + 0.5f);
            });
            for (int k = 0; k < 2000; ++k)
                serial = std::sqrt(serial + 1.0f);
            benchmark::DoNotOptimize(serial);
        }
    }
    benchmark::DoNotOptimize(slots.data());
    state.counters["threads"] = threads;
    state.counters["items"] = static_cast<double>(items);
    workers.SetThreads(1);
}

} // namespace

BENCHMARK(BM_PhaseHandOver)
    ->ArgsProduct({{1, 8}, {1000, 10000}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
