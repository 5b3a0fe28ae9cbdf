#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "model/LocationInfo.h"

namespace engine {
class Animator;
class Image;
class Text;
struct Sprite;
} // namespace engine

namespace pinfolk {

// The first objectives pop-up of the map: the objectives panel, or the panel that asks for more stars.
// Its animator appears with "ObjectivesUIAppear" and goes with "ObjectivesUIClose".
class LocationObjectivesUIOnMap : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Sprite> _starOn;
    std::shared_ptr<engine::Sprite> _starOff;
    std::vector<engine::Ref<engine::Image>> _stars;
    engine::Ref<engine::Text> _objectivesText;
    engine::Ref<engine::Animator> _UIAnimator;
    engine::Ref<engine::GameObject> _objectivesUI;
    engine::Ref<engine::GameObject> _needMoreStarsUI;
    engine::Ref<engine::Text> _needMoreStarsText;

    void SetObjectives(const LocationInfo& location);
    void SetNeedMoreStars(const LocationInfo& location, int stars);
    void CloseObjectives();
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
