#pragma once
#include <vector>

#include "battle/Character.h"
#include "engine/core/World.h"

namespace pinfolk {

// The steady share of the units' Update, before the update list: every unit whose frame only counts its
// think timer, turns, hits and chases does it on the workers (Character::TickOnWorker), each writing only
// its own state and slot; then, on the main thread in the order of the model's unit list, its destination
// goes to its agent and its blow joins the frame's blows, and its Update that frame returns at once. The
// other units run their Update as before.
class AttackPass : public engine::System {
  public:
    // Adds the pass to the world once; later calls do nothing.
    static void Install();
    void ThinkStep(float delta) override;

  private:
    std::vector<Character*> units_;
    std::vector<Character::WorkerTick> ticks_;
};

} // namespace pinfolk
