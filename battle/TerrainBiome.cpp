/*
 * Translates biomes to names and ground styles through two tables indexed by the enum's value, so
 * both tables must keep the order of TerrainBiome.
 */
#include "battle/TerrainBiome.h"

#include <array>

#include "engine/core/Random.h"

namespace pinfolk {
namespace {

constexpr std::array<std::string_view, kBiomeCount> kNames{"Forest", "Ice",   "IceSpikes", "Desert",
                                                           "Grass",  "Alien", "Rocky"};
constexpr std::array<int, kBiomeCount> kStyles{0, 1, 1, 2, 0, 3, 4};

} // namespace

std::string_view BiomeName(TerrainBiome biome) {
    // A negative value becomes a huge size_t here, so the single comparison below turns away both
    // ends.
    const auto i = static_cast<size_t>(biome);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<TerrainBiome> BiomeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<TerrainBiome>(i);
    return std::nullopt;
}

int GroundStyleOf(TerrainBiome biome) {
    const auto i = static_cast<size_t>(biome);
    return i < kStyles.size() ? kStyles[i] : 0;
}

engine::RandomStream& SceneryRandom() {
    // The battle's seed is read at the first call only; later calls continue the same sequence.
    static engine::RandomStream stream(engine::Random::seed() ^ 0x5ce4e7a11ull);
    return stream;
}

} // namespace pinfolk
