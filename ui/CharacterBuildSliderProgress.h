#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

namespace pinfolk {

// Shows the build queue's progress on its slider every frame.
class CharacterBuildSliderProgress : public engine::Behaviour {
  public:
    engine::Ref<engine::Slider> _slider;

    void Update() override;
};

} // namespace pinfolk
