// The flow's per-frame work at 1000 units: the battle scene manager's update as it is (the model's lists of
// units and castle pieces, labels rebuilt on a change) against the same work done by searching the scene
// by tag and rebuilding every label each frame, as it was done before. One run reports both and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "battle/Castle.h"
#include "battle/Character.h"
#include "content/BattleSetup.h"
#include "content/GameGlobals.h"
#include "content/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/Manager.h"
#include "model/GameModel.h"

namespace {

using namespace pinfolk;

// The object's name is the key by which the label is found later, so it must match the Find calls
// below exactly.
void Label(const char* name) {
    engine::GameObject::Create(name)->AddComponent<engine::Text>();
}

// Pieces at or below zero lives are left out, so a piece hit for more than it had left cannot
// lower the sum of the others.
float SumByTag(std::string_view tag) {
    float sum = 0;
    for (engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag(tag))
        if (const Castle* castle = piece->GetComponent<Castle>(); castle && castle->lives > 0)
            sum += castle->lives;
    return sum;
}

// The searching frame: four scans by tag and three labels rebuilt.
void SearchingFrame(engine::Text& player, engine::Text& enemy, engine::Text& count) {
    // Each strength takes a tag scan plus a component lookup per piece. The cast below drops the
    // fraction, so 7199.9 shows as 7199.
    const float enemyStrength = SumByTag("Enemy Castle");
    const float playerStrength = SumByTag("Player Castle");
    player.set_text(std::to_string(static_cast<int>(playerStrength)));
    enemy.set_text(std::to_string(static_cast<int>(enemyStrength)));
    // The "Knight" tag stands for the player's units here and "Enemy" for the other side's. The
    // knights are kept in a variable because they are used twice, for the selected count and for
    // the total.
    const auto knights = engine::GameObject::FindGameObjectsWithTag("Knight");
    int selected = 0;
    for (engine::GameObject* knight : knights)
        if (const Character* unit = knight->GetComponent<Character>(); unit && unit->selected) ++selected;
    count.set_text("Player Units: " + std::to_string(knights.size()) + "  |  Enemy Units: " +
                   std::to_string(engine::GameObject::FindGameObjectsWithTag("Enemy").size()) +
                   "  |  Selected Units: " + std::to_string(selected));
}

// Times both ways in turn on the same scene within each iteration. The battle is not stepped
// inside the loop, so no unit moves or dies between the two measurements.
void BM_FlowFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    if (!RegisterUnitContent()) {
        state.SkipWithError("unit content did not load");
        return;
    }
    BattleSettings settings;
    std::string error;
    settings.player = *ParseArmySpec("Knight:500", error);
    settings.enemy = *ParseArmySpec("Knight:500", error);
    settings.sounds = false;
    BattleSetup battle;
    battle.Build(settings, error);
    // Side 0 is the player's and side 1 the enemy's. With 24 pieces of 300 lives each, a side's
    // strength starts at 7200.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 24; ++i) {
            auto* piece = engine::GameObject::Create("Piece");
            piece->set_tag(side ? "Enemy Castle" : "Player Castle");
            piece->AddComponent<Castle>()->lives = 300;
        }
    // The labels are created before the manager and the first step, so they are there from its
    // first frame on.
    for (const char* name :
         {"Player castle strength text", "Enemy castle strength text", "Amount of units label"})
        Label(name);
    Manager* manager = engine::GameObject::Create("Manager")->AddComponent<Manager>();
    // Gives the new components one ordinary frame before Update is called on the manager by hand.
    battle.Step(1.0f / 60.0f);
    // The three labels are looked up once, outside the loop, so the searching side isn't charged
    // for finding them by name.
    engine::Text& player =
        *engine::GameObject::Find("Player castle strength text")->GetComponent<engine::Text>();
    engine::Text& enemy =
        *engine::GameObject::Find("Enemy castle strength text")->GetComponent<engine::Text>();
    engine::Text& count = *engine::GameObject::Find("Amount of units label")->GetComponent<engine::Text>();

    using Clock = std::chrono::steady_clock;
    double searching = 0, listed = 0;
    for (auto _ : state) {
        // The middle reading ends one measurement and starts the other, so three clock reads serve
        // for both.
        auto t0 = Clock::now();
        SearchingFrame(player, enemy, count);
        auto t1 = Clock::now();
        manager->Update();
        auto t2 = Clock::now();
        searching += std::chrono::duration<double>(t1 - t0).count();
        listed += std::chrono::duration<double>(t2 - t1).count();
    }
    // The sums are in seconds over all iterations: 0.5 s over 1000 iterations is 500 microseconds
    // a frame. The ratio needs no such division, since the count cancels out: 0.5 s against 0.05 s
    // is 10.
    const double n = static_cast<double>(state.iterations());
    state.counters["units"] = battle.playerLeft() + battle.enemyLeft();
    state.counters["searching_us"] = 1e6 * searching / n;
    state.counters["listed_us"] = 1e6 * listed / n;
    state.counters["before_over_after"] = listed > 0 ? searching / listed : 0;
    // The game's state is held in globals, and the library may call this function several times
    // while it looks for an iteration count, so each call clears up before the next one builds its
    // battle.
    ResetGameGlobals(GlobalsScope::Run);
    engine::Log::SetQuiet(false);
}

} // namespace

// The time the library prints for an iteration is both variants together; the counters separate
// them.
BENCHMARK(BM_FlowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
