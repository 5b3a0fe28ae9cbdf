/*
 * Turns castles.toml, backgrounds.toml and armies.toml into one BattlefieldCatalog, or into lines
 * that say what is wrong with them. Each parser calls ParseDataFile, then ForEachIndexed, which
 * checks the [group.N] shape and hands the table to a lambda that reads it through a Fields
 * object. The `errors` vector is the shared state: its length is noted before a step and compared
 * afterwards, and growth means failure, so nothing may remove lines in between.
 * LoadBattlefieldData runs the three parsers on the same catalog and, if they added no lines,
 * checks it against the campaign table.
 */
#include "content/BattlefieldData.h"

#include "content/DataFile.h"

#include "model/CampaignTable.h"

namespace pinfolk {
namespace {

// Reads the fields of one entry and reports, besides wrong values, every field it did not ask for.
class Fields : public FieldReader {
  public:
    using FieldReader::FieldReader;
    // Reporting happens in the destructor, so a Fields must go out of scope before errors.size()
    // is compared. That is why the parsers read inside an inner block or a loop body; otherwise an
    // entry with a misspelt extra field would be stored first and reported afterwards.
    ~Fields() { ReportUnknown(); }
    // Excludes 0 itself, unlike Number, which allows both of its bounds. A failed read returns 0,
    // so the entry must then be dropped.
    float Positive(std::string_view field, double max) { return NumberAbove(field, 0.0, max); }
    std::string String(std::string_view field) { return Text(field, true); }
};

// Calls `read(index, table, where)` for each entry [group.N] of the file; other keys are errors.
template <class Read>
void ForEachIndexed(const toml::table& root, std::string_view fileName,
                    std::initializer_list<std::string_view> groups, std::vector<std::string>& errors,
                    Read read) {
    // A header such as [player.3] gives a root key "player" whose table holds the key "3", hence
    // the two nested loops. A bad key adds its line and is skipped, so the rest of the file is
    // still checked.
    for (const auto& [key, node] : root) {
        const std::string group(key.str());
        bool known = false;
        for (std::string_view g : groups)
            known = known || g == group;
        if (!known || !node.is_table()) {
            errors.push_back(std::string(fileName) + ": [" + group + "]: not a table of this file");
            continue;
        }
        for (const auto& [indexKey, entry] : *node.as_table()) {
            const std::string name(indexKey.str());
            const std::string where = std::string(fileName) + ": [" + group + "." + name + "]";
            // Tested before std::stoi, which throws on a name without digits or one too large for
            // an int. "12" passes and reads as 12, while "-1", "1a" and "1000" are refused.
            const bool digits =
                !name.empty() && name.size() < 4 && name.find_first_not_of("0123456789") == std::string::npos;
            if (!digits) {
                errors.push_back(where +
                                 ": the entry's name must be its index, a whole number from 0 to 999");
                continue;
            }
            if (!entry.is_table()) {
                errors.push_back(where + ": expected a table");
                continue;
            }
            read(group, std::stoi(name), *entry.as_table(), where);
        }
    }
}

} // namespace

// Adds up the counts, not the squads: squads of 3 and 5 give 8 points, and an army without squads
// gives 0.
int32_t ArmyData::PointCount() const {
    int32_t n = 0;
    for (const ArmySquad& s : squads)
        n += s.count;
    return n;
}

// Both castle groups have the same fields, so one lambda reads them; the group name sets `enemy`,
// which then picks the map. `into` is added to, not cleared, and an entry with an index it already
// holds replaces the old one.
void ParseCastles(std::string_view text, std::string_view fileName, BattlefieldCatalog& into,
                  std::vector<std::string>& errors) {
    const std::optional<toml::table> root = ParseDataFile(text, fileName, errors);
    if (!root) return;
    ForEachIndexed(
        *root, fileName, {"player", "enemy"}, errors,
        [&](const std::string& group, int32_t index, const toml::table& table, const std::string& where) {
            CastleData c;
            c.index = index;
            c.enemy = group == "enemy";
            // Noted for each castle, so a bad one is left out without dropping those that were
            // right.
            const size_t start = errors.size();
            {
                Fields f(table, where, errors);
                c.wallColor = f.Colour("wall_color");
                c.roofColor = f.Colour("roof_color");
                c.trimColor = f.Colour("trim_color");
                c.towers = f.Integer("towers", 1, 6);
                c.wallHeight = f.Positive("wall_height", 60.0f);
                c.towerHeight = f.Positive("tower_height", 80.0f);
                c.width = f.Number("width", 10.0f, 110.0f);
                c.roof = f.Choice<RoofStyle>(
                    "roof",
                    {{"cone", RoofStyle::Cone}, {"flat", RoofStyle::Flat}, {"dome", RoofStyle::Dome}});
                c.pieceLives = f.Positive("piece_lives", 100000.0f);
                c.torches = f.Integer("torches", 0, 8);
            }
            // The Fields is gone by now, so unknown fields count as well as wrong values. The
            // fallbacks that failed reads left in `c` do not reach the catalog.
            if (errors.size() > start) return;
            (c.enemy ? into.enemyCastles : into.playerCastles)[index] = c;
        });
}

void ParseBackgrounds(std::string_view text, std::string_view fileName, BattlefieldCatalog& into,
                      std::vector<std::string>& errors) {
    const std::optional<toml::table> root = ParseDataFile(text, fileName, errors);
    if (!root) return;
    ForEachIndexed(
        *root, fileName, {"background"}, errors,
        [&](const std::string&, int32_t index, const toml::table& table, const std::string& where) {
            BackgroundData b;
            b.index = index;
            const size_t start = errors.size();
            {
                Fields f(table, where, errors);
                b.groundColor = f.Colour("ground_color");
                b.skyColor = f.Colour("sky_color");
                b.hillColor = f.Colour("hill_color");
                b.treeColor = f.Colour("tree_color");
                b.rockColor = f.Colour("rock_color");
                b.trees = f.Choice<TreeStyle>("trees", {{"pine", TreeStyle::Pine},
                                                        {"round", TreeStyle::Round},
                                                        {"cactus", TreeStyle::Cactus},
                                                        {"crystal", TreeStyle::Crystal},
                                                        {"dead", TreeStyle::Dead}});
                b.hillCount = f.Integer("hills", 0, 40);
                b.hillHeight = f.Positive("hill_height", 200.0f);
                b.treeCount = f.Integer("tree_count", 0, 300);
                b.rockCount = f.Integer("rocks", 0, 40);
                // The range starts at 0, so the cast to unsigned loses nothing.
                b.seed = static_cast<uint32_t>(f.Integer("seed", 0, 1000000));
            }
            if (errors.size() == start) into.backgrounds[index] = b;
        });
}

// Works in two stages: the entry's own fields, then each squad table with a Fields of its own. One
// `start` covers both, so a single wrong squad leaves out the whole army instead of storing it
// with fewer enemies.
void ParseArmies(std::string_view text, std::string_view fileName, BattlefieldCatalog& into,
                 std::vector<std::string>& errors) {
    const std::optional<toml::table> root = ParseDataFile(text, fileName, errors);
    if (!root) return;
    ForEachIndexed(
        *root, fileName, {"army"}, errors,
        [&](const std::string&, int32_t number, const toml::table& table, const std::string& where) {
            ArmyData army;
            army.number = number;
            const size_t start = errors.size();
            // Declared outside the block because the list is walked after the entry's Fields has
            // gone. It points into *root, which lives until the parser returns.
            const toml::array* squads = nullptr;
            {
                Fields f(table, where, errors);
                // Get marks "squads" as used as a whole, so the entry's unknown-field check does
                // not look inside it; the squads' own Fields do that.
                const toml::node* node = f.Get("squads");
                squads = node ? node->as_array() : nullptr;
                // Get has already reported a missing field, so only a value of the wrong type or
                // an empty list gets a line here.
                if (node && (!squads || squads->empty()))
                    f.Fail("squads", "expected a list of squads that is not empty");
            }
            // An empty list passes this test, but its error line keeps the army out at the end.
            if (!squads) return;
            for (size_t i = 0; i < squads->size(); ++i) {
                const std::string at = where + " squads[" + std::to_string(i) + "]";
                const toml::table* squad = squads->get(i)->as_table();
                if (!squad) {
                    errors.push_back(at + ": expected a table such as { type = \"Goblin\", count = 3, "
                                          "x = 80.0, z = 0.0 }");
                    continue;
                }
                Fields f(*squad, at, errors);
                ArmySquad s;
                const std::string type = f.String("type");
                // Skeleton and ShieldKnightLight get the same message as an unknown name. A type
                // that is missing or not a text was already reported by String, so the second
                // branch speaks up only for a text.
                if (const std::optional<UnitType> t = UnitTypeFromName(type);
                    t && *t != UnitType::Skeleton && *t != UnitType::ShieldKnightLight)
                    s.type = *t;
                else if (squad->get("type") && squad->get("type")->is_string())
                    f.Fail("type", "expected a unit type with a price (or \"Random\"), not \"" + type + "\"");
                s.count = f.Integer("count", 1, 40);
                // Keeps squads on the enemy's half and short of its castle at x = 140; the z range
                // stays inside the field's half depth of 60.
                s.x = f.Number("x", 20.0f, 130.0f);
                s.z = f.Number("z", -50.0f, 50.0f);
                // Added even if one of its fields failed, because the comparison after the loop
                // then discards the whole army.
                army.squads.push_back(s);
            }
            if (errors.size() == start) into.armies[number] = std::move(army);
        });
}

std::optional<BattlefieldCatalog> LoadBattlefieldData(const std::filesystem::path& dir,
                                                      std::vector<std::string>& errors) {
    // The caller's vector may already hold lines, so only growth past this length counts as
    // failure. All three files are tried even when an earlier one fails, so one run reports on
    // each of them.
    const size_t start = errors.size();
    BattlefieldCatalog catalog;
    if (auto text = ReadDataFile(dir / "castles.toml", errors))
        ParseCastles(*text, "castles.toml", catalog, errors);
    if (auto text = ReadDataFile(dir / "backgrounds.toml", errors))
        ParseBackgrounds(*text, "backgrounds.toml", catalog, errors);
    if (auto text = ReadDataFile(dir / "armies.toml", errors))
        ParseArmies(*text, "armies.toml", catalog, errors);
    // Stops before the cross-check, where an entry dropped for a wrong field would be reported a
    // second time as missing.
    if (errors.size() > start) return std::nullopt;

    CampaignTable::InitCampaign();
    // Adds a line and goes on, so one run lists the gaps together. An index that several locations
    // share gets a line for each of them.
    auto require = [&](const auto& entries, int32_t index, const char* file, const char* group,
                       const std::string& user) {
        if (!entries.count(index))
            errors.push_back(std::string(file) + ": [" + group + "." + std::to_string(index) +
                             "]: missing entry (" + user + " uses it)");
    };
    // The battle scene's default location uses index 0 of each.
    require(catalog.backgrounds, 0, "backgrounds.toml", "background", "the default location");
    require(catalog.playerCastles, 0, "castles.toml", "player", "the default location");
    require(catalog.enemyCastles, 0, "castles.toml", "enemy", "the default location");
    for (const auto& zone : CampaignTable::Zones)
        for (const LocationInfo& location : zone) {
            const std::string user = "location " + location.locationId();
            require(catalog.backgrounds, location.BackgroundIndex(), "backgrounds.toml", "background", user);
            require(catalog.playerCastles, location.playerCastleIndex(), "castles.toml", "player", user);
            require(catalog.enemyCastles, location.enemyCastleIndex(), "castles.toml", "enemy", user);
        }
    // Both ends count, so 26 armies are needed, 0 to 25.
    for (int32_t n = 0; n <= kLastEnemyArmy; ++n)
        require(catalog.armies, n, "armies.toml", "army", "army number " + std::to_string(n));
    if (errors.size() > start) return std::nullopt;
    return catalog;
}

} // namespace pinfolk
