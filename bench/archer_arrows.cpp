// A battle of 1000 archers against 1000 knights, with the arrows flying and again with the archers
// dealing the same damage without them: the cost of a unit's frame of each, and their ratio, in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "battle/Archer.h"
#include "battle/ProjectileStats.h"
#include "content/BattleSetup.h"
#include "content/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "model/GameModel.h"

namespace {

// At this step the 480 warm-up frames are 8 simulated seconds and the 360 measured frames are 6.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 480; // the armies meet and the first volleys fly
constexpr int kMeasuredFrames = 360;

// The zero defaults are also what a battle that could not be built reports.
struct Cost {
    double microsecondsPerUnitFrame = 0.0;
    long long arrows = 0;
};

// Both variants go through the same build, warm-up and measurement; `arrows` decides only whether
// the archers keep their `archer` component.
Cost RunBattle(int perSide, bool arrows) {
    std::string error;
    pinfolk::BattleSettings settings;
    settings.player = *pinfolk::ParseArmySpec("Archer:" + std::to_string(perSide), error);
    settings.enemy = *pinfolk::ParseArmySpec("Knight:" + std::to_string(perSide), error);
    // The same seed for both variants, so they start from the same setup and differ by the arrows.
    settings.seed = 7;
    pinfolk::BattleSetup battle;
    if (!battle.Build(settings, error)) return {};
    // Removes just the component and leaves the unit in the battle. Only the player's list is
    // walked because the archers are all on that side.
    if (!arrows)
        for (const auto& ref : pinfolk::GameModel::PlayerTroopObjects)
            if (engine::GameObject* unit = ref.Get())
                if (pinfolk::archer* shooter = unit->GetComponent<pinfolk::archer>())
                    engine::Destroy(shooter);
    for (int i = 0; i < kWarmUpFrames && !battle.over(); ++i)
        battle.Step(kStep);
    // The counter is static and already holds the arrows of the warm-up and of earlier battles, so
    // only the difference across the measured frames is reported.
    const long long arrowsBefore = pinfolk::ProjectileStats::arrows;
    using Clock = std::chrono::steady_clock;
    double seconds = 0.0;
    long long unitFrames = 0;
    for (int i = 0; i < kMeasuredFrames && !battle.over(); ++i) {
        // Counted before the step, so a unit that dies during it still counts for that frame.
        // Dividing by unit frames keeps the variants comparable when their losses differ: 2000
        // units over 360 frames give at most 720,000.
        unitFrames += battle.playerLeft() + battle.enemyLeft();
        const Clock::time_point before = Clock::now();
        battle.Step(kStep);
        seconds += std::chrono::duration<double>(Clock::now() - before).count();
    }
    Cost cost;
    // For example, 7.2 s over 720,000 unit frames is 10 microseconds. If the battle ended during
    // the warm-up there are no unit frames, and the cost is 0 instead of a division by zero.
    cost.microsecondsPerUnitFrame = unitFrames > 0 ? 1e6 * seconds / static_cast<double>(unitFrames) : 0.0;
    cost.arrows = pinfolk::ProjectileStats::arrows - arrowsBefore;
    return cost;
}

// The library's own time covers building and warming up both battles, so the result is in the
// counters, which come from the clock inside RunBattle.
void BM_ArcherArrowsCost(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    if (!pinfolk::RegisterUnitContent()) {
        state.SkipWithError("no unit content");
        return;
    }
    const auto perSide = static_cast<int>(state.range(0));
    Cost plain, flying;
    for (auto _ : state) {
        plain = RunBattle(perSide, false);
        flying = RunBattle(perSide, true);
    }
    state.counters["us_per_unit_frame_plain"] = plain.microsecondsPerUnitFrame;
    state.counters["us_per_unit_frame_arrows"] = flying.microsecondsPerUnitFrame;
    state.counters["arrows_measured"] = static_cast<double>(flying.arrows);
    state.counters["ratio"] = plain.microsecondsPerUnitFrame > 0.0
                                  ? flying.microsecondsPerUnitFrame / plain.microsecondsPerUnitFrame
                                  : 0.0;
}

} // namespace

// One iteration already plays two whole battles of up to 840 frames each.
BENCHMARK(BM_ArcherArrowsCost)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
