#pragma once
#include <cstdint>
#include <optional>

#include "battle/UnitInfo.h"
#include "battle/UnitType.h"
#include "engine/core/Component.h"

namespace pinfolk {

// A marker of an enemy-army template: when it starts it clears the enemy's unit lists, puts the enemy army
// on Defend and shortly after creates one unit of its type (plus up to four extras at high levels, 3 world
// units apart along x). A Random point draws its type once (or, 30 % of the time, removes itself).
class EnemySpawnPoint : public engine::Behaviour {
  public:
    // More registered enemy units than this and a point creates no more: it removes itself.
    static constexpr size_t kMaxEnemyUnits = 90;

    // Random asks for a random type; overwritten with the type it resolves to.
    UnitType _unitType = UnitType::Random;
    // Registry entry of the resolved type, once a unit was created.
    std::optional<UnitInfo> nextUnit;
    // Units created by this point so far.
    int32_t spawnCount = 0;

    void Start() override;
    // Run only as the delayed call "SpawnUnit" scheduled by Start.
    void SpawnUnit();
    const engine::MethodTable& Methods() const override;

  private:
    void ScheduleExtra();
};

} // namespace pinfolk
