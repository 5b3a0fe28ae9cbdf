#pragma once
#include <cstddef>
#include <cstdint>

namespace pinfolk {

class Castle;
class Character;

// What dealt a blow. Only a unit's blow in reach is scaled, by its attacker's factor against the victim.
enum class DamageKind : uint8_t {
    Melee,       // Character::Fight: the attacker's DamageFactorAgainst the victim applies
    LegacyMelee, // the older controller's blow, which no factor scales
    Arrow,       // an arrow's splash
    EnergyBall,
    Blast, // a rocket's or a shot's explosion
    Bomb,  // a bomber's explosion
};

// The blows of a battle. Those dealt while a frame runs are kept and land together once every script of
// the frame has acted (after Update and the due calls and routines), in the order they were dealt; then
// each unit they brought below 1 dies, once. So which side acts first in the frame does not matter, and
// two units that kill each other in one frame both fall. A blow dealt outside a frame (a tool, a test
// calling a weapon) lands at once. Weapons deal through Character::TakeDamage and Castle::TakeDamage.
class Damage {
  public:
    static void Queue(Character& victim, float amount);
    static void Queue(Castle& piece, float amount);
    // Applies the kept blows, then raises the deaths; blows dealt by a death wait for the next landing.
    static void Land();
    static size_t Pending();
    // Drops the kept blows (a new battle).
    static void Clear();
};

} // namespace pinfolk
