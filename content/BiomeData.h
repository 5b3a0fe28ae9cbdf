#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/TerrainBiome.h"
#include "engine/core/Math.h"

namespace pinfolk {

// The props the scenery is made of, built from primitive shapes.
enum class PropKind {
    Pine,
    Round,
    Bush,
    Cactus,
    DeadTree,
    Crystal,
    Mushroom,
    IceSpike,
    Rock,
    Boulder,
    Pillar
};
std::optional<PropKind> PropKindFromName(std::string_view name);
inline constexpr std::string_view kPropKindNames =
    "pine, round, bush, cactus, dead_tree, crystal, mushroom, ice_spike, rock, boulder, pillar";

// One ground style of biomes.toml: the land round the field, the field, and the fog and camera background.
struct GroundStyleData {
    engine::Color land;    // the terrain beyond the field
    engine::Color patches; // blotches across the land, which show its turn
    engine::Color field;   // the walkable field
    engine::Color fog;
};

// One biome of biomes.toml: sky, light, fog, clouds, water and props.
struct BiomeLook {
    engine::Color skyTop, skyHorizon, skyBottom;
    engine::Color ambient;
    engine::Color sunColor;
    float sunIntensity = 1.0f; // 0 to 3
    float sunPitch = 50.0f;    // degrees below the horizon, 10 to 90
    float sunYaw = -30.0f;     // degrees, -180 to 180
    float sunTurn = 0.0f;      // degrees per second about the vertical, -5 to 5
    float fogStart = 150.0f;   // world units from the camera
    float fogEnd = 500.0f;     // > fogStart
    int32_t clouds = 0;        // 0 to 60
    engine::Color cloudColor;
    float cloudSpeed = 0.0f; // world units per second, -20 to 20
    bool water = false;      // a pool beyond the field, shimmering
    engine::Color waterColor;
    engine::Color hillColor;
    std::vector<PropKind> props; // beyond the field
    std::vector<engine::Color> propColors;
    std::vector<PropKind> obstacles; // on the field's far side; units walk round them
    engine::Color obstacleColor;
    int32_t obstacleCount = 0; // of the +x row, 0 to 9 (the -x row always has ten)
};

struct BiomeCatalog {
    std::array<GroundStyleData, kGroundStyleCount> styles;
    std::array<BiomeLook, kBiomeCount> biomes;
    const BiomeLook& look(TerrainBiome b) const { return biomes[static_cast<size_t>(b)]; }
    const GroundStyleData& style(TerrainBiome b) const {
        return styles[static_cast<size_t>(GroundStyleOf(b))];
    }
};

// Reads biomes.toml text: [style.0] to [style.4] and one [biome.<Name>] for each biome, every field
// required. None, with one line per problem naming the file, entry and field, when anything is wrong.
std::optional<BiomeCatalog> ParseBiomes(std::string_view text, std::string_view fileName,
                                        std::vector<std::string>& errors);
std::optional<BiomeCatalog> LoadBiomes(const std::filesystem::path& dataDir,
                                       std::vector<std::string>& errors);

} // namespace pinfolk
