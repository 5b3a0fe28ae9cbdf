// What building the battlefield costs: each background and castle template instantiated (and destroyed), the
// navigation bake over a whole battlefield, and the physics steps of falling castle rubble as the number of
// broken pieces grows. Read the ratios and the complexity line, not the times.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/Castle.h"
#include "content/Battlefield.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

void Setup() {
    engine::Log::SetQuiet(true);
    engine::World::Reset();
    static const bool registered = pinfolk::RegisterBattlefieldContent();
    if (!registered) std::abort();
}

void BM_Instantiate(benchmark::State& state, const char* path) {
    Setup();
    const engine::Prefab* prefab = engine::Resources::Load(path);
    size_t objects = 0;
    for (auto _ : state) {
        engine::GameObject* go = engine::Instantiate(prefab);
        objects = engine::World::Get().ObjectCount();
        engine::DestroyImmediate(go);
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK_CAPTURE(BM_Instantiate, background0, "Backgrounds/Background0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, background33, "Backgrounds/Background33")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, playerCastle4, "PlayerCastles/PlayerCastle4")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, enemyCastle22, "EnemyCastles/EnemyCastle22")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, army25, "EnemyArmies/EnemyArmyLevel25")->Unit(benchmark::kMicrosecond);

void BM_BakeBattlefield(benchmark::State& state) {
    Setup();
    engine::InstallNavigation();
    for (const char* path :
         {"Backgrounds/Background5", "PlayerCastles/PlayerCastle2", "EnemyCastles/EnemyCastle5"})
        engine::Instantiate(engine::Resources::Load(path));
    for (auto _ : state) {
        engine::NavigationSystem::Get().Clear(); // a bake of the same ground would keep the mesh
        benchmark::DoNotOptimize(engine::NavigationSystem::Get().Bake());
    }
    engine::World::Reset();
}
BENCHMARK(BM_BakeBattlefield)->Unit(benchmark::kMillisecond);

// One second of physics after `range(0)` castle pieces of an enemy castle have broken at once.
void BM_Rubble(benchmark::State& state) {
    Setup();
    engine::InstallPhysics();
    const int broken = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Reset();
        engine::Instantiate(engine::Resources::Load("Backgrounds/Background0"));
        engine::GameObject* castle =
            engine::Instantiate(engine::Resources::Load("EnemyCastles/EnemyCastle3"));
        engine::World::Get().Frame(0.02f);
        int n = 0;
        for (pinfolk::Castle* piece : castle->GetComponentsInChildren<pinfolk::Castle>())
            if (n++ < broken) piece->lives = 0.0f;
        engine::World::Get().Frame(0.02f);
        state.ResumeTiming();
        for (int i = 0; i < 50; ++i)
            engine::World::Get().Frame(0.02f);
    }
    state.SetComplexityN(broken);
    engine::World::Reset();
}
BENCHMARK(BM_Rubble)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
