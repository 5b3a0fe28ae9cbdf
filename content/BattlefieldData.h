#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/UnitType.h"
#include "engine/core/Math.h"

namespace pinfolk {

enum class RoofStyle { Cone, Flat, Dome };

// One castle of castles.toml: how its pieces look and how much they take.
struct CastleData {
    int32_t index = 0;
    bool enemy = false;
    engine::Color wallColor;
    engine::Color roofColor;
    engine::Color trimColor;
    int32_t towers = 2;        // 1 to 6
    float wallHeight = 10.0f;  // world units, > 0
    float towerHeight = 18.0f; // world units, > 0
    float width = 40.0f;       // along z, world units, > 0
    RoofStyle roof = RoofStyle::Cone;
    float pieceLives = 300.0f; // hit points of each wall piece; towers and the keep take more
    int32_t torches = 2;       // 0 to 8
};

enum class TreeStyle { Pine, Round, Cactus, Crystal, Dead };

// One background of backgrounds.toml: the battle ground, its obstacles and the scenery around it.
struct BackgroundData {
    int32_t index = 0;
    engine::Color groundColor;
    engine::Color skyColor;
    engine::Color hillColor;
    engine::Color treeColor;
    engine::Color rockColor;
    TreeStyle trees = TreeStyle::Pine;
    int32_t hillCount = 8;    // 0 to 40
    float hillHeight = 30.0f; // world units, > 0
    int32_t treeCount = 40;   // 0 to 300
    int32_t rockCount = 6;    // obstacles on the field, 0 to 40
    uint32_t seed = 1;        // where the scenery stands
};

// A row of spawn points of one type: `count` points from (x, z) on, 4 apart along z.
struct ArmySquad {
    UnitType type = UnitType::Random;
    int32_t count = 1; // 1 to 40
    float x = 80.0f;   // world units, on the enemy's half of the field
    float z = 0.0f;
};

struct ArmyData {
    int32_t number = 0;
    std::vector<ArmySquad> squads;
    int32_t PointCount() const;
};

struct BattlefieldCatalog {
    std::map<int32_t, CastleData> playerCastles;
    std::map<int32_t, CastleData> enemyCastles;
    std::map<int32_t, BackgroundData> backgrounds;
    std::map<int32_t, ArmyData> armies;
};

inline constexpr int32_t kLastEnemyArmy = 25;

// Each parser appends one line per problem, naming the file, the entry and the field, and fills `into` only
// with entries that are right.
void ParseCastles(std::string_view text, std::string_view fileName, BattlefieldCatalog& into,
                  std::vector<std::string>& errors);
void ParseBackgrounds(std::string_view text, std::string_view fileName, BattlefieldCatalog& into,
                      std::vector<std::string>& errors);
void ParseArmies(std::string_view text, std::string_view fileName, BattlefieldCatalog& into,
                 std::vector<std::string>& errors);

// Reads castles.toml, backgrounds.toml and armies.toml from `dir` and checks that every index the campaign
// table names and every army from 0 to 25 has its entry; none when anything is missing or wrong.
std::optional<BattlefieldCatalog> LoadBattlefieldData(const std::filesystem::path& dir,
                                                      std::vector<std::string>& errors);

} // namespace pinfolk
