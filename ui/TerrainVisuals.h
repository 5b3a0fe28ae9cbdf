#pragma once
#include <memory>
#include <vector>

#include "battle/TerrainBiome.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
} // namespace engine

namespace pinfolk {

// Dresses the battlefield for the player's level when the battle scene starts: picks the biome (recorded in
// GameModel::Biome), swaps the ground materials, the fog and the camera's background colour, turns the
// terrain from level 5 on, and keeps the obstacle generator tree of the biome. Its object is the terrain's
// pivot, whose own z axis stands upright, so a turn about it spins the ground in place; the walkable field,
// the castles and the grid are not under it.
class TerrainVisuals : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Material> _material;                     // takes terrainTint once one is set
    std::vector<std::shared_ptr<engine::Material>> _groundMaterials; // one per ground style, 0 to 4
    std::vector<engine::Color> _fogColors;                           // one per ground style, 0 to 4
    std::vector<engine::Ref<engine::MeshRenderer>> _terrainRenderers;
    std::vector<engine::Ref<engine::GameObject>> _additionalTerrains; // turned with the terrain

    // Shared for the whole run, across scene loads.
    static inline engine::Color terrainTint{0, 0, 0, 0}; // (0, 0, 0, 0): none set, the material keeps its own
    static inline float terrainRotation = 0;             // degrees, drawn anew at every start
    static inline int randomBiome = 0;                   // the draw for levels from 100 on, 0 to 6
    static inline int randomBiomeLevel = 0;              // the level randomBiome was drawn for

    static void NewValues();
    // The biome of a level; from 100 on, the draw kept for that level (a new level draws again).
    static TerrainBiome BiomeForLevel(int level, bool addedFeatures);

    void Start() override;
    void SetBiome(TerrainBiome biome);
    // Out-of-range styles log one line and change nothing.
    void ApplyGroundStyle(int style);

  private:
    void KeepObstacles();
};

} // namespace pinfolk
