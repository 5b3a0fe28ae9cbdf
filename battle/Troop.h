#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"

namespace engine {
struct Prefab;
struct Sprite;
class Button;
} // namespace engine

namespace pinfolk {

// One entry of the player's troop list: what a unit button buys.
struct Troop {
    const engine::Prefab* deployableTroops = nullptr;
    int32_t troopCosts = 0; // gold
    std::shared_ptr<engine::Sprite> buttonImage;
    engine::Ref<engine::Button> button;
    float buildTime = 0.0f; // seconds
};

// The older form of Troop, without a build time; the two-player army builder keeps its list in it.
struct troop {
    const engine::Prefab* deployableTroops = nullptr;
    int32_t troopCosts = 0;
    std::shared_ptr<engine::Sprite> buttonImage;
    engine::Ref<engine::Button> button;
};

} // namespace pinfolk
