#pragma once
#include <optional>
#include <string_view>

#include "engine/core/RandomStream.h"

namespace pinfolk {

// The battlefield's look, chosen from the player's level by the battle scene's scenery; stored in
// GameModel::Biome, where the unit registry reads it.
enum class TerrainBiome : int {
    Forest = 0,
    Ice = 1,
    IceSpikes = 2,
    Desert = 3,
    Grass = 4,
    Alien = 5,
    Rocky = 6
};

inline constexpr int kBiomeCount = 7;
// Ground styles: 0 meadow (Forest, Grass), 1 snow (Ice, IceSpikes), 2 sand (Desert), 3 alien, 4 rock.
inline constexpr int kGroundStyleCount = 5;

// "Forest", "Ice", "IceSpikes", "Desert", "Grass", "Alien" or "Rocky".
std::string_view BiomeName(TerrainBiome biome);
std::optional<TerrainBiome> BiomeFromName(std::string_view name);
int GroundStyleOf(TerrainBiome biome);

// The scenery's and the obstacles' own random stream: their draws never move the battle's (engine::Random).
// Seeded once from the battle's seed, so a seeded run lays out the same scenery.
engine::RandomStream& SceneryRandom();

} // namespace pinfolk
