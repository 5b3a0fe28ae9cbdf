// Frame time of a whole battle drawn in a 1280x720 window: the game's units with their stick figures,
// health bars and dust, the castles, sky and meadow, simulation included. Run under a display (Xvfb with
// Mesa's software renderer is the reference); without one it reports nothing. Read p50_ms and p99_ms
// (milliseconds a frame) and how they grow from 200 to 1000 units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "content/BattleSetup.h"
#include "content/BattleView.h"
#include "content/UnitTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/widgets/EventSystem.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Half the units on each side: mostly knights and archers, a few giants, wizards and riders.
pinfolk::ArmySpec Army(int units, bool enemy) {
    const int giants = std::max(1, units / 40), specials = std::max(1, units / 50);
    const int archers = units / 4;
    const int knights = units - giants - specials - archers;
    using pinfolk::UnitType;
    return {{UnitType::Knight, knights},
            {UnitType::Archer, archers},
            {UnitType::Giant, giants},
            {enemy ? UnitType::Cavalry : UnitType::Wizard, specials}};
}

void BM_BattleRenderFrame(benchmark::State& state) {
    engine::RenderSystem& rs = engine::InstallRender({.headless = false, .width = 1280, .height = 720});
    if (rs.renderer().headless()) {
        state.SkipWithError("no display for a window");
        return;
    }
    engine::QualitySettings::set_vSyncCount(0);
    engine::InstallWidgets();
    engine::Log::SetQuiet(true);
    static const bool content = pinfolk::RegisterUnitContent();
    if (!content) {
        state.SkipWithError("unit content did not load");
        return;
    }
    const int perSide = static_cast<int>(state.range(0)) / 2;
    pinfolk::BattleSettings settings;
    settings.player = Army(perSide, false);
    settings.enemy = Army(perSide, true);
    settings.sounds = false;
    pinfolk::BattleSetup battle;
    std::string error;
    if (!battle.Build(settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    pinfolk::BuildBattleView(battle);
    // Past the attack order, so the armies run at each other and meet while frames are measured.
    for (int i = 0; i < 30; ++i)
        battle.Step(kStep);

    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        battle.Step(kStep);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double q) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
    };
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["units_left"] = battle.playerLeft() + battle.enemyLeft();
    const engine::Renderer::Stats& stats = rs.renderer().lastFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    engine::World::Reset();
}
BENCHMARK(BM_BattleRenderFrame)->Arg(200)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
