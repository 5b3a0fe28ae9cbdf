#pragma once
#include <map>
#include <span>
#include <vector>

#include "battle/UnitInfo.h"
#include "battle/UnitType.h"

namespace pinfolk {

// The enemy's price list and the pools its random units are drawn from. Empty until the first Init;
// every Init rebuilds the same content.
class UnitsRegistry {
  public:
    UnitsRegistry() = delete;

    static inline std::map<UnitType, UnitInfo> UnitsInfo;
    static inline std::vector<UnitType> DefaultUnits;
    static inline std::vector<UnitType> DesertUnits;
    static inline std::vector<UnitType> IceUnits;
    static inline std::vector<UnitType> AlienUnits;
    static inline std::vector<UnitType> RockyUnits;

    static void Init();
    // The entry of a type; none, with one logged line, for Random, Skeleton, ShieldKnightLight or before
    // Init.
    static const UnitInfo* Find(UnitType type);
    // A random enemy type: the general pool, or on a biome with its own pool half of the time that pool
    // (only once the added features are switched on).
    static UnitType GetRandomUnit();
    // pool[i] for a uniform i; the pool must not be empty.
    static UnitType PickRandom(std::span<const UnitType> pool);
};

} // namespace pinfolk
