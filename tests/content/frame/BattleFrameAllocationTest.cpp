#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

#include "content/BattleSetup.h"
#include "content/GameGlobals.h"
#include "content/UnitTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Profiler.h"

// Every heap allocation of this test program passes here. (The compiler sees the replaced pair inlined and
// cannot tell that they match.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<uint64_t> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The other forms too, so that no block is made by one allocator and freed by another (the standard
// library's temporary buffers take the nothrow form and give back through the sized one).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace pinfolk {
namespace {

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
    ASSERT_EQ(battle.playerLeft() + battle.enemyLeft(), 1000);
    // Past the order and into the fight.
    for (int i = 0; i < 240; ++i)
        battle.Step(1.0f / 60.0f);

    engine::Profiler::SetAllocationCounter([] { return allocations.load(std::memory_order_relaxed); });
    engine::Profiler::Reset();
    engine::Profiler::SetEnabled(true);
    for (int i = 0; i < 300; ++i)
        battle.Step(1.0f / 60.0f);
    engine::Profiler::SetEnabled(false);
    std::string table;
    for (int p = 0; p < engine::kFramePhaseCount; ++p) {
        const auto phase = static_cast<engine::FramePhase>(p);
        table += std::string(engine::FramePhaseName(phase)) + " " +
                 std::to_string(engine::Profiler::Stats(phase).allocations) + "\n";
    }
    EXPECT_EQ(engine::Profiler::frames(), 300u);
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
