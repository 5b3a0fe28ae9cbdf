// Frame-loop overhead: objects with one empty-Update behaviour each, frames per second at three sizes.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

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

} // namespace

BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
