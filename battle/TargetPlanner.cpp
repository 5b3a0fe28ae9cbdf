#include "battle/TargetPlanner.h"

#include <algorithm>

#include "battle/Character.h"
#include "battle/TargetGrid.h"
#include "engine/core/Time.h"
#include "engine/core/Workers.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {
// Smallest ranges worth handing a worker: the scan over every unit is a few loads a unit, a search is a few
// hundred nanoseconds, and a frame plans only the units whose think timer runs out (about one in 25).
constexpr size_t kScanGrain = 128;
constexpr size_t kPlanGrain = 4;

// Reading the position of a transform with a parent may catch it up with that parent, a write: such a unit
// prepares its plan on the main thread.
bool ReadsOnlyRoots(const Character& unit) {
    if (unit.transform().parent()) return false;
    const engine::Transform* held = unit.currentTarget.Get();
    return !held || !held->parent();
}
} // namespace

void TargetPlanner::Install() {
    static TargetPlanner planner;
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::World::Get().AddSystem(&planner);
}

void TargetPlanner::ThinkStep(float delta) {
    engine::Workers& workers = engine::Workers::Get();
    const auto& units = GameModel::Characters;
    willSearch_.resize(units.size());
    workers.ParallelFor(units.size(), kScanGrain, [&](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i) {
            Character* unit = units[i].Get();
            willSearch_[i] = unit && unit->WillSearchTarget(delta) ? unit : nullptr;
        }
    });
    thinkers_.clear();
    for (Character* unit : willSearch_)
        if (unit) thinkers_.push_back(unit);
    if (thinkers_.empty()) return;
    TargetGrid::Of(false).Refresh(GameModel::PlayerTroopObjects);
    TargetGrid::Of(true).Refresh(GameModel::EnemyTroopObjects);
    const uint64_t frame = engine::Time::frameCount();
    // A plan reads the grids, its own unit and the root transforms of units; it writes only its own unit.
    onMain_.assign(thinkers_.size(), 0);
    workers.ParallelFor(thinkers_.size(), kPlanGrain, [&](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i) {
            Character* unit = thinkers_[i];
            if (!ReadsOnlyRoots(*unit)) {
                onMain_[i] = 1;
                continue;
            }
            unit->PrepareTargetPlan(frame);
            unit->PlanTarget();
        }
    });
    if (std::find(onMain_.begin(), onMain_.end(), 1) == onMain_.end()) return;
    for (size_t i = 0; i < thinkers_.size(); ++i)
        if (onMain_[i]) thinkers_[i]->PrepareTargetPlan(frame);
    workers.ParallelFor(thinkers_.size(), kPlanGrain, [&](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i)
            if (onMain_[i]) thinkers_[i]->PlanTarget();
    });
}

} // namespace pinfolk
