/*
 * Turns the text of a troop file into a TroopCatalog, or into a list of error lines. LoadTroopData
 * reads the file and hands its text to ParseTroopData, which takes the grid and then runs
 * ReadTroop over the entries in file order. Problems are appended to one shared error list while
 * reading goes on, so one run can report several. The catalog is returned only if that list did
 * not grow.
 */
#include "content/TroopData.h"

#include "content/DataFile.h"

namespace pinfolk {

namespace {

constexpr int32_t kMaxCost = 100000;
constexpr int32_t kMaxLevel = 100000;
constexpr double kMaxBuildTime = 3600.0;
// Indexed by the value of TroopTab, so the order must match the enum; ReadTroop and TroopTabName
// both use it.
constexpr std::string_view kTabNames[kTroopTabCount] = {"Melee", "Pistol", "Projectile", "Rifle", "Misc"};
// World units: the grid stands on the battlefield.
constexpr double kMaxGridOffset = 10000.0;

TroopEntry ReadTroop(FieldReader& in) {
    TroopEntry t;
    const std::string unit = in.Text("unit");
    if (!unit.empty()) {
        const std::optional<UnitType> type = UnitTypeFromName(unit);
        // On a bad name the entry keeps its default unit; the catalog is then rejected because of
        // the logged error.
        if (!type || *type == UnitType::Random)
            in.Fail("unit", "not the name of a unit type with a template: \"" + unit + "\"");
        else
            t.unit = *type;
    }
    t.cost = in.Integer("cost", 0, kMaxCost);
    t.buildTime = in.Number("build_time", 0.0, kMaxBuildTime);
    t.tab = in.Choice<TroopTab>("tab", {{kTabNames[0], TroopTab::Melee},
                                        {kTabNames[1], TroopTab::Pistol},
                                        {kTabNames[2], TroopTab::Projectile},
                                        {kTabNames[3], TroopTab::Rifle},
                                        {kTabNames[4], TroopTab::Misc}});
    t.unlockLevel = in.Integer("unlock_level", 0, kMaxLevel);
    t.label = in.Text("label");
    t.colour = in.Colour("colour");
    in.ReportUnknown();
    return t;
}

} // namespace

std::string_view TroopTabName(TroopTab tab) {
    const int i = static_cast<int>(tab);
    // An out-of-range value gives an empty view: 3 gives "Rifle", 5 gives nothing.
    return i >= 0 && i < kTroopTabCount ? kTabNames[i] : std::string_view{};
}

std::optional<TroopCatalog> ParseTroopData(std::string_view text, std::string_view fileName,
                                           std::vector<std::string>& errors) {
    // The caller's list may already hold lines. With 2 on entry, success means still 2 at the end,
    // not an empty list.
    const size_t startErrors = errors.size();
    const std::string prefix = std::string(fileName) + ": ";
    std::optional<toml::table> parsed = ParseDataFile(text, fileName, errors);
    if (!parsed) return std::nullopt;
    const toml::table& root = *parsed;

    TroopCatalog catalog;
    const toml::table* grid = root["grid"].as_table();
    if (!grid) {
        errors.push_back(prefix + "[grid]: missing");
    } else {
        FieldReader in(*grid, prefix + "[grid]", errors);
        catalog.gridPosition = in.Vector("position", kMaxGridOffset);
        in.ReportUnknown();
    }

    const toml::array* troops = root["troop"].as_array();
    if (!troops || troops->empty()) {
        errors.push_back(prefix + "[[troop]]: expected at least one troop");
    } else {
        for (size_t i = 0; i < troops->size(); ++i) {
            // Counted from 0 like the troop indexes, so "troop 3" is the fourth entry.
            const std::string at = prefix + "troop " + std::to_string(i);
            const toml::table* entry = (*troops)[i].as_table();
            if (!entry) {
                errors.push_back(at + ": expected a table");
                continue;
            }
            FieldReader in(*entry, at, errors);
            catalog.troops.push_back(ReadTroop(in));
        }
    }
    for (const auto& [key, node] : root)
        if (key.str() != "grid" && key.str() != "troop")
            errors.push_back(prefix + std::string(key.str()) + ": not a table of this file");

    if (errors.size() > startErrors) return std::nullopt;
    return catalog;
}

std::optional<TroopCatalog> LoadTroopData(const std::filesystem::path& file,
                                          std::vector<std::string>& errors) {
    std::optional<std::string> text = ReadDataFile(file, errors);
    if (!text) return std::nullopt;
    // Messages carry the bare file name, without its folders.
    return ParseTroopData(*text, file.filename().string(), errors);
}

} // namespace pinfolk
