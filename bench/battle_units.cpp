// Units of both armies fighting on one field, built from the shipped unit templates (capsule, agent,
// animator, health bar): simulated frames per second as the armies grow, with one worker and with the
// machine's cores, and the target search alone.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/Character.h"
#include "content/BattleSetup.h"
#include "content/UnitTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"
#include "model/GameModel.h"

namespace {

using pinfolk::Character;
using pinfolk::GameModel;

// Knights against Knights, stepped until the armies meet; nobody dies, so every frame measured is a frame
// of the same battle.
bool Battle(int count, benchmark::State& state) {
    engine::Log::SetQuiet(true, true);
    static const bool registered = pinfolk::RegisterUnitContent();
    if (!registered) {
        state.SkipWithError("the unit content did not load");
        return false;
    }
    pinfolk::BattleSettings settings;
    settings.player = {{pinfolk::UnitType::Knight, count / 2}};
    settings.enemy = {{pinfolk::UnitType::Knight, count / 2}};
    settings.sounds = false;
    static pinfolk::BattleSetup battle;
    std::string error;
    if (!battle.Build(settings, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    battle.Step(1.0f / 60.0f);
    for (const auto& ref : GameModel::Characters)
        if (Character* unit = ref.Get()) unit->lives = unit->maxLives = 1e9f;
    for (int i = 0; i < 300; ++i)
        battle.Step(1.0f / 60.0f);
    return true;
}

void BattleFrames(benchmark::State& state, int threads) {
    engine::Workers::Get().SetThreads(threads);
    const auto count = static_cast<int>(state.range(0));
    if (!Battle(count, state)) return;
    for (auto _ : state)
        engine::World::Get().Frame(1.0f / 60.0f);
    int fighting = 0;
    for (const auto& ref : GameModel::Characters)
        if (const Character* unit = ref.Get(); unit && unit->IsAttacking) ++fighting;
    state.counters["units"] = count;
    state.counters["threads"] = engine::Workers::Get().threads();
    state.counters["fighting"] = fighting;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Workers::Get().SetThreads(1);
}

void BM_BattleFrames(benchmark::State& state) {
    BattleFrames(state, 1);
}

void BM_BattleFramesAllCores(benchmark::State& state) {
    BattleFrames(state, 0);
}

// One unit's nearest-target search against the opposing army.
void BM_FindNearestTarget(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    if (!Battle(count, state)) return;
    Character* self = nullptr;
    for (const auto& ref : GameModel::PlayerTroopObjects)
        if (ref && (self = ref->GetComponent<Character>())) break;
    if (!self) {
        state.SkipWithError("no unit");
        return;
    }
    for (auto _ : state) {
        self->currentTarget.Reset();
        self->FindNearestTarget();
        benchmark::DoNotOptimize(self->currentTarget);
    }
    state.counters["opponents"] = count / 2;
}

} // namespace

BENCHMARK(BM_BattleFrames)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFramesAllCores)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNearestTarget)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
