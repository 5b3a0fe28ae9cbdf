#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace pinfolk {

// Every soldier kind of the battle. The member names are part of the resource paths ("Units/Giant").
enum class UnitType : int32_t {
    GoldMiner = 0,
    UnarmedKnight = 1,
    Archer = 2,
    Giant = 3,
    Goblin = 4,
    Bot = 5,
    Wizard = 6,
    ShieldKnight = 7,
    Cavalry = 8,
    GoblinCavalry = 9,
    EnemyViking = 10,
    GoldMinerAlien = 11,
    BotAlien = 12,
    GoblinAlien = 13,
    GiantAlien = 14,
    Random = 15, // placeholder of a spawn point that asks for a random type; no registry entry
    Skeleton = 16,
    Zombie0 = 17,
    Zombie1 = 18,
    ZombieShield = 19,
    ZombieShieldFast = 20,
    Spider = 21,
    GiantZombie = 22,
    GiantZombieWeapon = 23,
    Zombie0Weapon = 24,
    Zombie1Weapon = 25,
    SpikyZombie = 26,
    GiantSpikyZombie = 27,
    MuscleZombie = 28,
    MuscleZombieArmored = 29,
    MuscleZombieArmoredWeapon = 30,
    ShieldKnightLight = 31,
    Pyro = 32,
    Rifleman = 33,
    ScifiRifleman = 34,
    LandShark = 35,
    GiantArmorZombie = 36,
    LandSharkArmored = 37,
    Golem = 38,
    FastRed = 39,
    GiantRed = 40,
    IkkoIkki = 41,
    GiantNinja = 42,
    ShieldKnightRed = 43,
    Knight = 44,
    MuscleGiant = 45,
    GiantNinjaV2 = 46,
    CircleEnemy = 47,
    CircleEnemyB = 48,
    CircleEnemyC = 49,
    CircleEnemyD = 50,
    CircleEnemyE = 51,
    CircleEnemyF = 52,
    BadKnight = 53,
    GiantB = 54,
    GiantC = 55,
    KnightGrey = 56,
    GiantY = 57,
    AlienGiant = 58,
    AlienRifleman = 59,
    AlienKnight = 60,
    GiantIce = 61,
    SpiderIce = 62,
    IceCircleEnemy = 63,
    GiantStick = 64,
    GiantDemon = 65,
    GiantPyramid = 66,
};

inline constexpr int32_t kUnitTypeCount = 67;

// The member's name ("MuscleZombieArmoredWeapon"); empty for a value outside the enumeration.
std::string_view UnitTypeName(UnitType type);
// The member of that exact name; none for any other text (data files name units this way).
std::optional<UnitType> UnitTypeFromName(std::string_view name);

} // namespace pinfolk
