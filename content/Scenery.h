#pragma once
#include <filesystem>

#include "battle/TerrainBiome.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace pinfolk {

struct BiomeCatalog;

// Reads biomes.toml from `dataDir` (the content folder when empty) and registers the obstacle generator
// trees "Game/ObstaclesGenerator<Biome>" for every biome; false, with each problem logged on its own line,
// when the file is missing or wrong (nothing is registered then).
bool RegisterSceneryContent(const std::filesystem::path& dataDir = {});
// The biomes read by the last successful registration, or none.
const BiomeCatalog* SceneryCatalog();

// The battle scene's terrain: the pivot "Terrain" with TerrainVisuals, its upright z axis turning the land
// round the field (a wide textured ground a little below the field). None without a catalog.
engine::GameObject* BuildBattleTerrain();

// The biome's sky, light, fog, clouds, water and the sun's slow turn, under `parent` (a background).
void DressBattlefield(engine::Transform& parent, TerrainBiome biome);

} // namespace pinfolk
