#pragma once
#include <vector>

#include "battle/Character.h"
#include "engine/core/World.h"

namespace pinfolk {

// The units' frame, before the world's Update: every unit whose frame only counts its think timer, turns,
// hits and chases (or takes the target its planned search found) does it on the workers
// (Character::TickOnWorker), each writing only its own state, its agent and its slot; then, on the main
// thread in the order of the model's unit list, such a unit's blow joins the frame's blows, and every other
// unit runs its whole tick there.
class AttackPass : public engine::System {
  public:
    // Adds the pass to the world once; later calls do nothing.
    static void Install();
    void ThinkStep(float delta) override;

  private:
    std::vector<engine::Ref<Character>> refs_;
    std::vector<Character*> units_;
    std::vector<engine::Vector3> positions_;
    std::vector<Character::WorkerTick> ticks_;
    // The main thread's share, gathered by the range that ticked it: the range starting at b lists its units
    // that dealt a blow or still need a whole tick in leftover_[b ..], leftoverCount_[b] of them, and ends
    // at rangeEnd_[b].
    std::vector<uint32_t> leftover_;
    std::vector<uint32_t> leftoverCount_;
    std::vector<uint32_t> rangeEnd_;
};

} // namespace pinfolk
