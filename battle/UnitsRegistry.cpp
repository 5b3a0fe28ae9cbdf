/*
 * Builds the enemy's price list and its unit pools, then answers lookups and random draws from
 * them. Init has to run first, since the draws need filled pools. GetRandomUnit picks a pool from
 * the added features and the biome and leaves the draw to PickRandom; the type it returns can then
 * be given to Find for its path and price.
 */
#include "battle/UnitsRegistry.h"

#include <cassert>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

// TerrainBiome values, as the battlefield scenery numbers them.
constexpr int kBiomeIce = 1;
constexpr int kBiomeIceSpikes = 2;
constexpr int kBiomeDesert = 3;
constexpr int kBiomeAlien = 5;
constexpr int kBiomeRocky = 6;

struct Price {
    int32_t cost;
    int32_t buildSeconds;
};

// Types without a case of their own are priced by their position relative to Knight (44): Pyro
// (32) gets 120 gold and 7 seconds, GiantPyramid (66) gets 30 and 6. A new type added at the end
// therefore gets the cheap price unless it has a case.
Price PriceOf(UnitType type) {
    switch (type) {
    case UnitType::GoldMiner:
        return {45, 6};
    case UnitType::UnarmedKnight:
        return {30, 6};
    case UnitType::Archer:
        return {70, 7};
    case UnitType::Giant:
        return {120, 7};
    case UnitType::Goblin:
        return {20, 8};
    case UnitType::Bot:
        return {300, 9};
    case UnitType::Wizard:
        return {100, 11};
    case UnitType::ShieldKnight:
        return {80, 12};
    case UnitType::Cavalry:
        return {150, 9};
    case UnitType::GoblinCavalry:
        return {180, 11};
    case UnitType::EnemyViking:
        return {30, 6};
    case UnitType::GoldMinerAlien:
        return {45, 6};
    case UnitType::BotAlien:
        return {300, 9};
    case UnitType::GoblinAlien:
        return {20, 8};
    case UnitType::GiantAlien:
        return {120, 7};
    default:
        break;
    }
    // The zombie block costs what a Giant does; the later enemy-only types what an UnarmedKnight does.
    return type < UnitType::Knight ? Price{120, 7} : Price{30, 6};
}

// These three types get no entry, which leaves 64 of the 67 in the map; none of them may appear in
// a pool, or Find would fail for a drawn unit.
bool HasEntry(UnitType type) {
    return type != UnitType::Random && type != UnitType::Skeleton && type != UnitType::ShieldKnightLight;
}

} // namespace

void UnitsRegistry::Init() {
    std::map<UnitType, UnitInfo> info;
    for (int32_t i = 0; i < kUnitTypeCount; ++i) {
        const auto type = static_cast<UnitType>(i);
        if (!HasEntry(type)) continue;
        const Price price = PriceOf(type);
        info.emplace(type,
                     UnitInfo("Units/" + std::string(UnitTypeName(type)), price.cost, price.buildSeconds));
    }
    // Replaces the whole map, so a pointer obtained from Find must not be kept across another
    // Init.
    UnitsInfo = std::move(info);

    using enum UnitType;
    // A type listed twice is drawn twice as often: CircleEnemy, CircleEnemyB, CircleEnemyC and
    // CircleEnemyD each have 2 chances in 19, the others 1.
    DefaultUnits = {Giant,        Knight,       Spider,       CircleEnemy, CircleEnemyB,
                    CircleEnemyC, CircleEnemyD, CircleEnemyE, BadKnight,   GiantB,
                    GiantC,       CircleEnemyF, KnightGrey,   GiantNinja,  CircleEnemy,
                    CircleEnemyB, CircleEnemyC, CircleEnemyD, GiantY};
    DesertUnits = {GiantStick, GiantDemon, GiantPyramid};
    IceUnits = {GiantIce, SpiderIce, IceCircleEnemy};
    AlienUnits = {AlienGiant, AlienRifleman, AlienKnight};
    // With a single entry, a draw from this pool is always GiantDemon.
    RockyUnits = {GiantDemon};
}

const UnitInfo* UnitsRegistry::Find(UnitType type) {
    const auto it = UnitsInfo.find(type);
    if (it != UnitsInfo.end()) return &it->second;
    engine::Log::Error("UnitsRegistry has no entry for unit type " +
                       std::to_string(static_cast<int32_t>(type)));
    return nullptr;
}

UnitType UnitsRegistry::GetRandomUnit() {
    // Until the features are added the biome has no influence, and no random number is spent on
    // choosing a pool.
    if (!GameModel::HasAddedFeatures()) return PickRandom(DefaultUnits);
    const std::vector<UnitType>* biomePool = nullptr;
    switch (static_cast<int>(GameModel::Biome)) {
    case kBiomeIce:
    case kBiomeIceSpikes:
        biomePool = &IceUnits;
        break;
    case kBiomeDesert:
        biomePool = &DesertUnits;
        break;
    case kBiomeAlien:
        biomePool = &AlienUnits;
        break;
    case kBiomeRocky:
        biomePool = &RockyUnits;
        break;
    default:
        // Forest and Grass have no pool of their own.
        return PickRandom(DefaultUnits);
    }
    // A value of exactly 0.5 goes to the general pool.
    if (engine::Random::value() > 0.5f) return PickRandom(*biomePool);
    return PickRandom(DefaultUnits);
}

UnitType UnitsRegistry::PickRandom(std::span<const UnitType> pool) {
    assert(!pool.empty() &&
           "UnitsRegistry::PickRandom needs a pool with entries (is the registry initialised?)");
    // The index relies on Range leaving out its upper bound: a pool of 3 entries gives 0, 1 or 2.
    return pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

} // namespace pinfolk
