#include "battle/AttackPass.h"

#include <atomic>

#include "engine/core/Workers.h"
#include "engine/render/Camera.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {
// Units a worker takes at a time.
constexpr size_t kGrain = 64;
} // namespace

void AttackPass::Install() {
    static AttackPass pass;
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::World::Get().AddSystem(&pass);
}

void AttackPass::ThinkStep(float) {
    const auto& listed = GameModel::Characters;
    const size_t count = listed.size();
    if (count == 0) return;
    units_.resize(count);
    refs_.resize(count);
    positions_.resize(count);
    ticks_.resize(count);
    leftover_.resize(count);
    leftoverCount_.resize(count);
    rangeEnd_.resize(count);
    std::atomic<bool> anyChild{false};
    engine::Workers& workers = engine::Workers::Get();
    workers.ParallelFor(count, kGrain, [&](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i) {
            refs_[i] = listed[i];
            Character* unit = listed[i].Get();
            units_[i] = unit;
            if (!unit) continue;
            unit->TakePassSlot(i);
            // A child's position is worked out into its parent's caches too: those are read below.
            if (const engine::Transform& at = unit->transform(); at.parent())
                anyChild.store(true, std::memory_order_relaxed);
            else
                positions_[i] = at.position();
        }
    });
    if (anyChild.load(std::memory_order_relaxed))
        for (size_t i = 0; i < count; ++i)
            if (Character* unit = units_[i]; unit && unit->transform().parent())
                positions_[i] = unit->transform().position();

    // Read here once: a camera below a rig works its position out into caches.
    engine::Vector3 cameraAt{0, 0, 0};
    const engine::Camera* camera = engine::Camera::main();
    if (camera) cameraAt = camera->transform().position();
    const Character::PassView view{units_.data(), positions_.data(), count, camera ? &cameraAt : nullptr};
    workers.ParallelFor(count, kGrain, [this, &view](size_t begin, size_t end, int) {
        uint32_t left = 0;
        for (size_t i = begin; i < end; ++i) {
            Character::WorkerTick& tick = ticks_[i];
            if (Character* unit = units_[i])
                unit->TickOnWorker(view, i, tick);
            else
                tick = {};
            if (!tick.done || tick.victim) leftover_[begin + left++] = static_cast<uint32_t>(i);
        }
        leftoverCount_[begin] = left;
        rangeEnd_[begin] = static_cast<uint32_t>(end);
    });
    // In unit order, range by range. A tick may destroy or disable a unit listed after it: those are looked
    // up again.
    for (size_t begin = 0; begin < count; begin = rangeEnd_[begin])
        for (size_t k = 0; k < leftoverCount_[begin]; ++k) {
            const size_t i = leftover_[begin + k];
            if (ticks_[i].done)
                units_[i]->FinishWorkerTick(ticks_[i]);
            else if (Character* unit = refs_[i].Get(); unit && unit->Ticks())
                unit->Tick();
        }
}

} // namespace pinfolk
