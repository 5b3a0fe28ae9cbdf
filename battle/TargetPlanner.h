#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace pinfolk {

class Character;

// The think step of the battle: before Update, the units that will search for a target this frame search
// on the workers, each into its own plan, against the grids of both sides; Update then applies each plan in
// its own order, or searches again where what the plan read has changed meanwhile.
class TargetPlanner : public engine::System {
  public:
    // Adds the planner to the world once; later calls do nothing.
    static void Install();
    void ThinkStep(float delta) override;

  private:
    // By slot in GameModel::Characters: the unit when it will search this frame, else null.
    std::vector<Character*> willSearch_;
    std::vector<Character*> thinkers_;
    // By slot in thinkers_: the plan waits for the main thread (a transform with a parent is read there).
    std::vector<uint8_t> onMain_;
};

} // namespace pinfolk
