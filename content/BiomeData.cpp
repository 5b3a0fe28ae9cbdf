/*
 * Reads biomes.toml into a BiomeCatalog of ground styles and biomes, all or nothing. ParseBiomes
 * walks the two groups, reads each entry through a FieldReader straight into its fixed array slot
 * and marks that slot as seen; slots left unmarked are reported at the end. Kinds and Colours
 * build the list fields on top of FieldReader::Texts. Errors gather in the caller's vector without
 * stopping the walk, and one new line is enough for no catalog to be returned.
 */
#include "content/BiomeData.h"

#include <array>

#include "content/DataFile.h"

namespace pinfolk {
namespace {

// The order must match enum PropKind, because a name's position is cast to the enum: "cactus"
// stands at 3, which is PropKind::Cactus. A new prop needs its place in both, and in
// kPropKindNames for the error text.
constexpr std::array<std::string_view, 11> kPropNames{"pine",      "round",   "bush",     "cactus",
                                                      "dead_tree", "crystal", "mushroom", "ice_spike",
                                                      "rock",      "boulder", "pillar"};

// Unknown names are reported one by one and skipped, so a list with two typos gives two lines.
// Order and repeats are kept.
std::vector<PropKind> Kinds(FieldReader& f, std::string_view field) {
    std::vector<PropKind> kinds;
    for (const std::string& name : f.Texts(field)) {
        if (std::optional<PropKind> k = PropKindFromName(name))
            kinds.push_back(*k);
        else
            f.Fail(field, "expected one of " + std::string(kPropKindNames) + ", not \"" + name + "\"");
    }
    // Has keeps a missing field, which Texts has already reported through Get, from getting a
    // second line.
    if (kinds.empty() && f.Has(field)) f.Fail(field, "needs at least one prop");
    return kinds;
}

std::vector<engine::Color> Colours(FieldReader& f, std::string_view field) {
    std::vector<engine::Color> colours;
    for (const std::string& text : f.Texts(field)) {
        // Exactly six hex digits after the '#' means std::stoul below can neither throw nor
        // overflow: "#a0522d" becomes 0xa0522d. Unlike FieldReader::Colour, no alpha form is
        // accepted here.
        const bool ok = text.size() == 7 && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) {
            f.Fail(field, "expected colours \"#rrggbb\", not \"" + text + "\"");
            continue;
        }
        colours.push_back(engine::Color::Hex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16))));
    }
    if (colours.empty() && f.Has(field)) f.Fail(field, "needs at least one colour");
    return colours;
}

} // namespace

std::optional<PropKind> PropKindFromName(std::string_view name) {
    for (size_t i = 0; i < kPropNames.size(); ++i)
        if (kPropNames[i] == name) return static_cast<PropKind>(i);
    return std::nullopt;
}

std::optional<BiomeCatalog> ParseBiomes(std::string_view text, std::string_view fileName,
                                        std::vector<std::string>& errors) {
    const size_t start = errors.size();
    const std::optional<toml::table> root = ParseDataFile(text, fileName, errors);
    if (!root) return std::nullopt;
    const std::string file(fileName);
    BiomeCatalog catalog;
    // The catalog's arrays hold default entries from the start, so a missing entry can't be told
    // from the catalog itself; these flags record which ones the file had.
    std::array<bool, kGroundStyleCount> styleSeen{};
    std::array<bool, kBiomeCount> biomeSeen{};
    for (const auto& [key, node] : *root) {
        const std::string group(key.str());
        if ((group != "style" && group != "biome") || !node.is_table()) {
            errors.push_back(file + ": [" + group + "]: not a table of this file (style or biome)");
            continue;
        }
        for (const auto& [nameKey, entry] : *node.as_table()) {
            const std::string name(nameKey.str());
            const std::string where = file + ": [" + group + "." + name + "]";
            if (!entry.is_table()) {
                errors.push_back(where + ": expected a table");
                continue;
            }
            if (group == "style") {
                // One character only, so the subtraction below gives the slot directly: "3" is
                // slot 3, while "03" and "10" are refused.
                const bool digit = name.size() == 1 && name[0] >= '0' && name[0] < '0' + kGroundStyleCount;
                if (!digit) {
                    errors.push_back(where + ": ground styles are numbered 0 to " +
                                     std::to_string(kGroundStyleCount - 1));
                    continue;
                }
                FieldReader f(*entry.as_table(), where, errors);
                // Filled in place even when a field fails, which does no harm because the whole
                // catalog is dropped at the end if any line was added.
                GroundStyleData& s = catalog.styles[static_cast<size_t>(name[0] - '0')];
                s.land = f.Colour("land");
                s.patches = f.Colour("patches");
                s.field = f.Colour("field");
                s.fog = f.Colour("fog");
                f.ReportUnknown();
                // Set even if fields were wrong, so a faulty entry is not also reported as
                // missing.
                styleSeen[static_cast<size_t>(name[0] - '0')] = true;
                continue;
            }
            const std::optional<TerrainBiome> biome = BiomeFromName(name);
            if (!biome) {
                errors.push_back(where +
                                 ": not a biome (Forest, Ice, IceSpikes, Desert, Grass, Alien, Rocky)");
                continue;
            }
            FieldReader f(*entry.as_table(), where, errors);
            // The enum value is the slot, the same one BiomeCatalog::look uses.
            BiomeLook& b = catalog.biomes[static_cast<size_t>(*biome)];
            b.skyTop = f.Colour("sky_top");
            b.skyHorizon = f.Colour("sky_horizon");
            b.skyBottom = f.Colour("sky_bottom");
            b.ambient = f.Colour("ambient");
            b.sunColor = f.Colour("sun_color");
            b.sunIntensity = f.Number("sun_intensity", 0.0, 3.0);
            b.sunPitch = f.Number("sun_pitch", 10.0, 90.0);
            b.sunYaw = f.Number("sun_yaw", -180.0, 180.0);
            b.sunTurn = f.Number("sun_turn", -5.0, 5.0);
            b.fogStart = f.Number("fog_start", 0.0, 5000.0);
            b.fogEnd = f.Number("fog_end", 1.0, 10000.0);
            // Skipped after a failure because a failed number reads as its minimum: a bad fog_end
            // would become 1 and, with fog_start at 150, earn a second, misleading line. Equal
            // distances are refused too.
            if (!f.failed() && b.fogEnd <= b.fogStart) f.Fail("fog_end", "must be beyond fog_start");
            b.clouds = f.Integer("clouds", 0, 60);
            b.cloudColor = f.Colour("cloud_color");
            b.cloudSpeed = f.Number("cloud_speed", -20.0, 20.0);
            b.water = f.Bool("water");
            b.waterColor = f.Colour("water_color");
            b.hillColor = f.Colour("hill_color");
            b.props = Kinds(f, "props");
            b.propColors = Colours(f, "prop_colors");
            // Kinds wants at least one name, so the list is needed even when obstacle_count is 0.
            b.obstacles = Kinds(f, "obstacles");
            b.obstacleColor = f.Colour("obstacle_color");
            b.obstacleCount = f.Integer("obstacle_count", 0, 9);
            // Must follow the last read, since a field not yet asked for would be reported as
            // unknown.
            f.ReportUnknown();
            biomeSeen[static_cast<size_t>(*biome)] = true;
        }
    }
    for (int i = 0; i < kGroundStyleCount; ++i)
        if (!styleSeen[static_cast<size_t>(i)])
            errors.push_back(file + ": [style." + std::to_string(i) + "]: missing (every ground style 0 to " +
                             std::to_string(kGroundStyleCount - 1) + " needs one)");
    for (int i = 0; i < kBiomeCount; ++i)
        if (!biomeSeen[static_cast<size_t>(i)])
            errors.push_back(file + ": [biome." + std::string(BiomeName(static_cast<TerrainBiome>(i))) +
                             "]: missing");
    if (errors.size() > start) return std::nullopt;
    return catalog;
}

// `dataDir` is used as given: an empty path is not replaced by the content folder here, which is
// what DataDir is for.
std::optional<BiomeCatalog> LoadBiomes(const std::filesystem::path& dataDir,
                                       std::vector<std::string>& errors) {
    const std::optional<std::string> text = ReadDataFile(dataDir / "biomes.toml", errors);
    if (!text) return std::nullopt;
    return ParseBiomes(*text, "biomes.toml", errors);
}

} // namespace pinfolk
