/*
 * Converts unit types to their names and back through one table whose positions are the enum's
 * values. The names end up in resource paths, so a changed spelling also changes which template is
 * looked up.
 */
#include "battle/UnitType.h"

#include <array>

namespace pinfolk {

namespace {

// The order must follow UnitType: entry 3 is "Giant" because Giant is 3. Too many entries do not
// compile, but too few do, leaving empty names at the end, so a new type needs its name here as
// well as a higher kUnitTypeCount.
constexpr std::array<std::string_view, kUnitTypeCount> kNames = {
    "GoldMiner",
    "UnarmedKnight",
    "Archer",
    "Giant",
    "Goblin",
    "Bot",
    "Wizard",
    "ShieldKnight",
    "Cavalry",
    "GoblinCavalry",
    "EnemyViking",
    "GoldMinerAlien",
    "BotAlien",
    "GoblinAlien",
    "GiantAlien",
    "Random",
    "Skeleton",
    "Zombie0",
    "Zombie1",
    "ZombieShield",
    "ZombieShieldFast",
    "Spider",
    "GiantZombie",
    "GiantZombieWeapon",
    "Zombie0Weapon",
    "Zombie1Weapon",
    "SpikyZombie",
    "GiantSpikyZombie",
    "MuscleZombie",
    "MuscleZombieArmored",
    "MuscleZombieArmoredWeapon",
    "ShieldKnightLight",
    "Pyro",
    "Rifleman",
    "ScifiRifleman",
    "LandShark",
    "GiantArmorZombie",
    "LandSharkArmored",
    "Golem",
    "FastRed",
    "GiantRed",
    "IkkoIkki",
    "GiantNinja",
    "ShieldKnightRed",
    "Knight",
    "MuscleGiant",
    "GiantNinjaV2",
    "CircleEnemy",
    "CircleEnemyB",
    "CircleEnemyC",
    "CircleEnemyD",
    "CircleEnemyE",
    "CircleEnemyF",
    "BadKnight",
    "GiantB",
    "GiantC",
    "KnightGrey",
    "GiantY",
    "AlienGiant",
    "AlienRifleman",
    "AlienKnight",
    "GiantIce",
    "SpiderIce",
    "IceCircleEnemy",
    "GiantStick",
    "GiantDemon",
    "GiantPyramid",
};

} // namespace

std::string_view UnitTypeName(UnitType type) {
    const auto index = static_cast<int32_t>(type);
    // The index is signed, so both ends are checked before the cast to size_t.
    if (index < 0 || index >= kUnitTypeCount) return {};
    return kNames[static_cast<size_t>(index)];
}

std::optional<UnitType> UnitTypeFromName(std::string_view name) {
    // The comparison is case-sensitive: "giant" finds nothing. "Random" is found like any other
    // member, though it stands for no soldier.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<UnitType>(i);
    return std::nullopt;
}

} // namespace pinfolk
