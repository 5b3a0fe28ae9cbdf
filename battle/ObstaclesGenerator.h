#pragma once
#include <cstdint>
#include <vector>

#include "battle/TerrainBiome.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace pinfolk {

// Scatters props from its templates in two rows along x from its position: `Count` towards +x, always ten
// towards -x, each prop up to `ZDistMax` deeper in z. Lays out anew only when the player's level changed
// since its last layout, so a replayed level keeps its battlefield. Draws from SceneryRandom().
class ObstaclesGenerator : public engine::Behaviour {
  public:
    int32_t Count = 60;                                    // props in the +x row
    int32_t ZDistMax = 60;                                 // world units of z spread
    std::vector<const engine::Prefab*> _obstacleTemplates; // at least one, or nothing is laid out
    bool _translateRandomY = false;                        // sink each prop 2 to 4 units
    bool _translateSmallY = false;                         // lift each prop up to 0.1
    bool _random90Degree = false; // turn about half of the props by 90 degrees about their vertical axis
    int32_t lastLevel = -1;       // level of the last layout

    void Start() override;
    void Init();
    void Generate();

  private:
    void Place(float x0, int i, bool plusRow);
};

// The root of one biome's generator tree; kept through scene loads and shown in the battle scene only.
class ObstacleGeneratorRoot : public engine::Behaviour {
  public:
    TerrainBiome BackgroundType = TerrainBiome::Forest;

    // Init() of every active generator on this object and below.
    void Init();
    // The kept tree, or none.
    static ObstacleGeneratorRoot* Kept();

    void Awake() override;
    void OnDestroy() override;
};

// The scene object name of the kept generator tree.
inline constexpr const char* kObstaclesGeneratorName = "ObstaclesGenerator";

} // namespace pinfolk
