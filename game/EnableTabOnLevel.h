#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace pinfolk {

// Greys out and locks the unit-bar tab on its object until the player reaches _neededLevel; evaluated
// once, when the scene starts.
class EnableTabOnLevel : public engine::Behaviour {
  public:
    // The first level at which the tab is usable.
    int32_t _neededLevel = 0;

    void Start() override;
};

} // namespace pinfolk
