#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/UnitType.h"
#include "engine/core/Math.h"

namespace pinfolk {

// One block of an army: `count` units of one type.
struct ArmyEntry {
    pinfolk::UnitType type;
    int count;
    bool operator==(const ArmyEntry&) const = default;
};
using ArmySpec = std::vector<ArmyEntry>;

// Most units one side may have.
inline constexpr int kMaxArmySize = 100000;

// "Giant:5,Archer:10": comma-separated `Type:count` with the unit type names, counts of 1 and more. None
// for anything else, with `error` naming the offending part ("unknown unit type 'Gaint'").
std::optional<ArmySpec> ParseArmySpec(std::string_view text, std::string& error);
int UnitCount(const ArmySpec& army);

enum class BattleWinner { None, Player, Enemy };
std::string_view ToString(BattleWinner winner);

struct BattleSettings {
    ArmySpec player;
    ArmySpec enemy;
    uint64_t seed = 1;
    bool easy = false;
    // The scene's sound bank (silent unless the app opened a sound card).
    bool sounds = true;
};

// A battle on a flat field with a navigation mesh: the player's army in formation on the left (-x) facing
// right, the enemy's on the right; the seed moves each unit a little within its place in the block, so
// that seeds give different battles of one matchup. Both armies get the attack order 0.22 s after the start,
// as a battle start gives it. Needs the unit templates (RegisterUnitContent). The game's viewer and render
// tests build the same battle; they add a camera and a renderer of their own.
class BattleSetup {
  public:
    // Seconds after the start at which both armies are ordered to attack.
    static constexpr float kAttackOrderDelay = 0.22f;

    // Resets the world, the random stream and the game model's unit lists and orders, installs the
    // navigation, physics, animation and audio systems, and builds the field and both armies. False,
    // with `error` set, when a unit template is missing.
    bool Build(const BattleSettings& settings, std::string& error);
    // One frame of `dt` seconds, giving the attack order when it is due.
    void Step(float dt);

    bool ordered() const { return ordered_; }
    // One side has no unit left once the order was given.
    bool over() const;
    // The side with units left once the other has none; None while both or neither have units.
    BattleWinner winner() const;
    int playerLeft() const;
    int enemyLeft() const;
    // Units of each side that died (summoned ones included), and both together.
    int playerDead() const;
    int enemyDead() const;
    int kills() const { return playerDead() + enemyDead(); }
    // Live units of one side by type name (summoned ones under their own type).
    std::map<std::string, int> Survivors(bool enemy) const;
    // Seconds of game time since the start.
    float time() const;
    // FNV-1a over the positions of the live units (the player's, then the enemy's, each in list order) as
    // the bits of their floats: two runs that end alike give the same hash.
    uint64_t PositionHash() const;

    // The field: x from -halfLength to halfLength, z from -halfWidth to halfWidth, ground at y = 0.
    float halfLength() const { return halfLength_; }
    float halfWidth() const { return halfWidth_; }

  private:
    void PlaceArmy(const ArmySpec& army, bool enemy, float frontX);

    float halfLength_ = 0.0f;
    float halfWidth_ = 0.0f;
    bool ordered_ = false;
};

} // namespace pinfolk
