#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/UnitType.h"
#include "engine/core/Math.h"

namespace pinfolk {

// The pages of the unit bar.
enum class TroopTab { Melee, Pistol, Projectile, Rifle, Misc };
inline constexpr int kTroopTabCount = 5;
std::string_view TroopTabName(TroopTab tab);

// One entry of the player's troop list as troops.toml gives it.
struct TroopEntry {
    pinfolk::UnitType unit = pinfolk::UnitType::GoldMiner; // placed from the template "Units/<unit>"
    int32_t cost = 0;                                      // gold, >= 0
    float buildTime = 0.0f;                                // seconds, >= 0
    TroopTab tab = TroopTab::Melee;
    int32_t unlockLevel = 0;                       // first player level at which its button can be used
    std::string label;                             // the button's caption
    engine::Color colour = engine::Color::White(); // the button's face
};

struct TroopCatalog {
    // In troop-index order: the army builder and the unit bar use these indexes.
    std::vector<TroopEntry> troops;
    // World position of the placement grid's centre cell.
    engine::Vector3 gridPosition{0, 0, 0};
};

// Reads and checks a troop file. None on failure, with `errors` holding one line per problem, each naming
// the file, the entry and the field ("troops.toml: troop 3 cost: expected a whole number from 0 to 100000").
std::optional<TroopCatalog> LoadTroopData(const std::filesystem::path& file,
                                          std::vector<std::string>& errors);
// The same from text; `fileName` is what the messages call the file.
std::optional<TroopCatalog> ParseTroopData(std::string_view text, std::string_view fileName,
                                           std::vector<std::string>& errors);

} // namespace pinfolk
