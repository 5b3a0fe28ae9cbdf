#include "content/TroopData.h"

#include "content/DataFile.h"

#include <cmath>
#include <fstream>
#include <span>
#include <sstream>

#include <toml++/toml.h>

namespace pinfolk {

namespace {

constexpr int32_t kMaxCost = 100000;
constexpr int32_t kMaxLevel = 100000;
constexpr double kMaxBuildTime = 3600.0;
constexpr std::string_view kTabNames[kTroopTabCount] = {"Melee", "Pistol", "Projectile", "Rifle", "Misc"};
constexpr std::string_view kFields[] = {"unit",         "cost",  "build_time", "tab",
                                        "unlock_level", "label", "colour"};

class Reader {
  public:
    Reader(const toml::table& table, std::string prefix, std::vector<std::string>& errors)
        : table_(table), prefix_(std::move(prefix)), errors_(errors) {}

    void Fail(std::string_view field, std::string_view what) {
        errors_.push_back(prefix_ + std::string(field) + ": " + std::string(what));
    }
    const toml::node* Get(std::string_view field) {
        const toml::node* node = table_.get(field);
        if (!node) Fail(field, "missing");
        return node;
    }
    int32_t Integer(std::string_view field, int32_t min, int32_t max) {
        const toml::node* node = Get(field);
        if (!node) return min;
        const std::optional<int64_t> value = node->is_integer() ? node->value<int64_t>() : std::nullopt;
        if (!value || *value < min || *value > max) {
            Fail(field, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            return min;
        }
        return static_cast<int32_t>(*value);
    }
    float Number(std::string_view field, double min, double max) {
        const toml::node* node = Get(field);
        if (!node) return static_cast<float>(min);
        const std::optional<double> value = node->is_number() ? node->value<double>() : std::nullopt;
        if (!value || !std::isfinite(*value) || *value < min || *value > max) {
            std::ostringstream want;
            want << "expected a number from " << min << " to " << max;
            Fail(field, want.str());
            return static_cast<float>(min);
        }
        return static_cast<float>(*value);
    }
    std::string Text(std::string_view field) {
        const toml::node* node = Get(field);
        if (!node) return {};
        if (!node->is_string() || node->value<std::string>()->empty()) {
            Fail(field, "expected a text that is not empty");
            return {};
        }
        return *node->value<std::string>();
    }
    // "#rrggbb".
    engine::Color Colour(std::string_view field) {
        const std::string text = Text(field);
        if (text.empty()) return engine::Color::White();
        if (text.size() != 7 || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            Fail(field, "expected a colour such as \"#a0522d\", not \"" + text + "\"");
            return engine::Color::White();
        }
        auto channel = [&](size_t at) {
            return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        return {channel(1), channel(3), channel(5), 1.0f};
    }
    engine::Vector3 Vector(std::string_view field) {
        const toml::node* node = Get(field);
        if (!node) return {0, 0, 0};
        const toml::array* array = node->as_array();
        float v[3] = {0, 0, 0};
        bool ok = array && array->size() == 3;
        for (size_t i = 0; ok && i < 3; ++i) {
            const std::optional<double> value = (*array)[i].value<double>();
            ok = value && std::isfinite(*value);
            if (ok) v[i] = static_cast<float>(*value);
        }
        if (!ok) Fail(field, "expected three numbers [x, y, z]");
        return {v[0], v[1], v[2]};
    }
    void RejectUnknown(std::span<const std::string_view> known) {
        for (const auto& [key, node] : table_) {
            bool found = false;
            for (std::string_view k : known)
                found = found || key.str() == k;
            if (!found) Fail(key.str(), "not a field of this entry");
        }
    }

  private:
    const toml::table& table_;
    std::string prefix_;
    std::vector<std::string>& errors_;
};

TroopEntry ReadTroop(Reader& in) {
    TroopEntry t;
    const std::string unit = in.Text("unit");
    if (!unit.empty()) {
        const std::optional<UnitType> type = UnitTypeFromName(unit);
        if (!type || *type == UnitType::Random)
            in.Fail("unit", "not the name of a unit type with a template: \"" + unit + "\"");
        else
            t.unit = *type;
    }
    t.cost = in.Integer("cost", 0, kMaxCost);
    t.buildTime = in.Number("build_time", 0.0, kMaxBuildTime);
    const std::string tab = in.Text("tab");
    bool tabFound = tab.empty();
    for (int i = 0; i < kTroopTabCount; ++i)
        if (tab == kTabNames[i]) {
            t.tab = static_cast<TroopTab>(i);
            tabFound = true;
        }
    if (!tabFound)
        in.Fail("tab", "expected one of Melee, Pistol, Projectile, Rifle, Misc, not \"" + tab + "\"");
    t.unlockLevel = in.Integer("unlock_level", 0, kMaxLevel);
    t.label = in.Text("label");
    t.colour = in.Colour("colour");
    in.RejectUnknown(kFields);
    return t;
}

} // namespace

std::string_view TroopTabName(TroopTab tab) {
    const int i = static_cast<int>(tab);
    return i >= 0 && i < kTroopTabCount ? kTabNames[i] : std::string_view{};
}

std::optional<TroopCatalog> ParseTroopData(std::string_view text, std::string_view fileName,
                                           std::vector<std::string>& errors) {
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
        Reader in(*grid, prefix + "[grid] ", errors);
        catalog.gridPosition = in.Vector("position");
        constexpr std::string_view known[] = {"position"};
        in.RejectUnknown(known);
    }

    const toml::array* troops = root["troop"].as_array();
    if (!troops || troops->empty()) {
        errors.push_back(prefix + "[[troop]]: expected at least one troop");
    } else {
        for (size_t i = 0; i < troops->size(); ++i) {
            const std::string at = prefix + "troop " + std::to_string(i);
            const toml::table* entry = (*troops)[i].as_table();
            if (!entry) {
                errors.push_back(at + ": expected a table");
                continue;
            }
            Reader in(*entry, at + " ", errors);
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
    return ParseTroopData(*text, file.filename().string(), errors);
}

} // namespace pinfolk
