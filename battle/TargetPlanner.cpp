#include "battle/TargetPlanner.h"

#include "battle/Character.h"
#include "battle/TargetGrid.h"
#include "engine/core/Time.h"
#include "engine/core/Workers.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {
// Units a worker takes at a time.
constexpr size_t kGrain = 64;
} // namespace

void TargetPlanner::Install() {
    static TargetPlanner planner;
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::World::Get().AddSystem(&planner);
}

void TargetPlanner::ThinkStep(float delta) {
    thinkers_.clear();
    for (const auto& ref : GameModel::Characters)
        if (Character* unit = ref.Get(); unit && unit->WillSearchTarget(delta)) thinkers_.push_back(unit);
    if (thinkers_.empty()) return;
    TargetGrid::Of(false).Refresh(GameModel::PlayerTroopObjects);
    TargetGrid::Of(true).Refresh(GameModel::EnemyTroopObjects);
    const uint64_t frame = engine::Time::frameCount();
    for (Character* unit : thinkers_)
        unit->PrepareTargetPlan(frame);
    engine::Workers::Get().ParallelFor(thinkers_.size(), kGrain, [this](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i)
            thinkers_[i]->PlanTarget();
    });
}

} // namespace pinfolk
