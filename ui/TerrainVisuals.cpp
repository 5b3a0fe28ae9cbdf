/*
 * Sets up the look of the battlefield when the scene starts. Start draws the rotation, applies the
 * tint, turns the terrain, and then chooses a biome from the level. SetBiome records that choice
 * in GameModel::Biome, which KeepObstacles reads to decide whether the existing obstacle generator
 * still fits, so the two must run in this order. Tint, rotation and the random biome are static
 * and outlive any one instance.
 */
#include "ui/TerrainVisuals.h"

#include <array>
#include <string>

#include "battle/ObstaclesGenerator.h"
#include "battle/TemplateSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "model/GameModel.h"

namespace pinfolk {
namespace {

// Levels from 100 on map their draw to a biome in this order, not the enumeration's.
constexpr std::array<TerrainBiome, kBiomeCount> kDrawOrder{
    TerrainBiome::Forest, TerrainBiome::Ice,   TerrainBiome::Desert, TerrainBiome::IceSpikes,
    TerrainBiome::Alien,  TerrainBiome::Grass, TerrainBiome::Rocky};

} // namespace

void TerrainVisuals::NewValues() {
    terrainRotation = static_cast<float>(SceneryRandom().Range(0, 360));
}

TerrainBiome TerrainVisuals::BiomeForLevel(int level, bool addedFeatures) {
    // Each limit is the last level of its biome: 14 is still Forest, 15 is Ice, and 99 is the last
    // fixed one. Without the added features every level is Forest.
    if (!addedFeatures || level <= 14) return TerrainBiome::Forest;
    if (level <= 24) return TerrainBiome::Ice;
    if (level <= 31) return TerrainBiome::Desert;
    if (level <= 44) return TerrainBiome::Rocky;
    if (level <= 64) return TerrainBiome::Alien;
    if (level <= 84) return TerrainBiome::IceSpikes;
    if (level <= 99) return TerrainBiome::Grass;
    // Keeps the biome steady when the same level is played again. Only the latest level is
    // remembered, so going from 100 to 101 and back draws anew. The initial 0 never equals a level
    // that gets this far, so the first one draws.
    if (level != randomBiomeLevel) {
        randomBiome = SceneryRandom().Range(0, kBiomeCount);
        randomBiomeLevel = level;
    }
    // A draw of 2 gives Desert, the third entry of kDrawOrder.
    return kDrawOrder[static_cast<size_t>(randomBiome)];
}

void TerrainVisuals::Start() {
    NewValues();
    // A tint nobody set would turn the material transparent black.
    if (_material && terrainTint != engine::Color(0, 0, 0, 0)) {
        _material->set_color(terrainTint);
        _material->SetColor("_TintColor", terrainTint);
    }
    const int level = GameModel::Level();
    if (level > 4) {
        transform().Rotate({0.0f, 0.0f, terrainRotation});
        // The extra terrains get the same angle so that they stay aligned with the main one.
        for (const auto& extra : _additionalTerrains)
            if (engine::GameObject* go = extra.Get()) go->transform().Rotate({0.0f, 0.0f, terrainRotation});
    }
    engine::Log::Info("GameModel.Level = " + std::to_string(level));
    SetBiome(BiomeForLevel(level, GameModel::HasAddedFeatures()));
    KeepObstacles();
}

void TerrainVisuals::SetBiome(TerrainBiome biome) {
    // Recorded before the style is applied, so the biome stands even if the ground style is
    // rejected.
    GameModel::Biome = biome;
    ApplyGroundStyle(GroundStyleOf(biome));
}

void TerrainVisuals::ApplyGroundStyle(int style) {
    const auto i = static_cast<size_t>(style);
    // Both lists are checked before anything changes, so a style never applies its ground without
    // its fog.
    if (style < 0 || i >= _groundMaterials.size() || i >= _fogColors.size()) {
        engine::Log::Error("TerrainVisuals has no ground material or fog colour for ground style " +
                           std::to_string(style));
        return;
    }
    for (const auto& ref : _terrainRenderers)
        if (engine::MeshRenderer* r = ref.Get()) r->set_sharedMaterial(_groundMaterials[i]);
    engine::RenderSettings::fogColor = _fogColors[i];
    // The background takes the fog's colour, so fully fogged ground blends into the empty space
    // behind it.
    if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = _fogColors[i];
}

void TerrainVisuals::KeepObstacles() {
    ObstacleGeneratorRoot* root = ObstacleGeneratorRoot::Kept();
    // A kept generator is reused only while its biome matches; otherwise it is destroyed and one
    // is spawned from the template named after the new biome.
    if (!root || root->BackgroundType != GameModel::Biome) {
        if (root) engine::Destroy(&root->gameObject());
        // Cleared so that a failed spawn cannot fall through to the block at the end with the
        // destroyed generator.
        root = nullptr;
        const std::string path = "Game/ObstaclesGenerator" + std::string(BiomeName(GameModel::Biome));
        if (engine::GameObject* go = TemplateSpawner::Spawn(path, {0, 0, 0})) {
            go->set_name(kObstaclesGeneratorName);
            root = go->GetComponent<ObstacleGeneratorRoot>();
            if (root) {
                // Marks which biome this tree belongs to; the comparison above relies on it at the
                // next start.
                root->BackgroundType = GameModel::Biome;
                root->Init();
            } else {
                engine::Log::Error(path + " has no ObstacleGeneratorRoot");
            }
        }
    }
    if (root) {
        root->gameObject().SetActive(true);
        root->Init();
    }
}

} // namespace pinfolk
