/*
 * Steps a battle of a thousand units through its opening, then measures 300 further frames and
 * requires that the listed engine phases make no heap allocations. The counter, the profiler and
 * the game globals are process-wide, so the test puts them back at its end.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "content/BattleSetup.h"
#include "content/GameGlobals.h"
#include "content/UnitTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Profiler.h"
#include "tests/engine/core/AllocationCounter.h"

namespace pinfolk {
namespace {

// A text that does not parse fails the test and yields an empty army, so the caller still gets a
// valid value.
ArmySpec Army(const char* text) {
    std::string error;
    std::optional<ArmySpec> army = ParseArmySpec(text, error);
    EXPECT_TRUE(army) << error;
    return army.value_or(ArmySpec{});
}

TEST(BattleFrameAllocation, SteadyFramesOfAThousandUnitsAllocateNothingInTheEnginesLoop) {
    engine::Log::SetQuiet(true);
    ASSERT_TRUE(RegisterUnitContent());
    BattleSettings settings;
    settings.player = Army("Knight:300,Archer:100,Goblin:100");
    settings.enemy = Army("Knight:300,Archer:100,Goblin:100");
    settings.sounds = false;
    BattleSetup battle;
    std::string error;
    ASSERT_TRUE(battle.Build(settings, error)) << error;
    // Each side has 300 + 100 + 100 units, twice 500 in all.
    ASSERT_EQ(battle.playerLeft() + battle.enemyLeft(), 1000);
    // Past the order and into the fight.
    for (int i = 0; i < 240; ++i)
        battle.Step(1.0f / 60.0f);

    allocation_counter::counting = true;
    engine::Profiler::SetAllocationCounter(
        [] { return allocation_counter::allocations.load(std::memory_order_relaxed); });
    // Drops earlier figures, so that frames() counts just the 300 steps below.
    engine::Profiler::Reset();
    engine::Profiler::SetEnabled(true);
    for (int i = 0; i < 300; ++i)
        battle.Step(1.0f / 60.0f);
    engine::Profiler::SetEnabled(false);
    allocation_counter::counting = false;
    // Building this text allocates, so it waits until counting is off.
    std::string table;
    for (int p = 0; p < engine::kFramePhaseCount; ++p) {
        const auto phase = static_cast<engine::FramePhase>(p);
        table += std::string(engine::FramePhaseName(phase)) + " " +
                 std::to_string(engine::Profiler::Stats(phase).allocations) + "\n";
    }
    EXPECT_EQ(engine::Profiler::frames(), 300u);
    // Only the phases listed here are held to zero; the table prints every phase.
    for (engine::FramePhase phase :
         {engine::FramePhase::Input, engine::FramePhase::Navigation, engine::FramePhase::Physics,
          engine::FramePhase::Animation, engine::FramePhase::Render, engine::FramePhase::Widgets})
        EXPECT_EQ(engine::Profiler::Stats(phase).allocations, 0u) << engine::FramePhaseName(phase) << "\n"
                                                                  << table;
    std::cout << table;
    engine::Profiler::SetAllocationCounter(nullptr);
    ResetGameGlobals(GlobalsScope::Run);
    engine::Log::SetQuiet(false);
}

} // namespace
} // namespace pinfolk
