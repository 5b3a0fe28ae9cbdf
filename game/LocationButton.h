#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
struct Sprite;
} // namespace engine

namespace pinfolk {

class MapScreenController;

// A location of a zone panel showing its picture (a star once complete); a tap chooses it and opens the
// title-and-picture pop-up. Hidden while its location is locked.
class LocationButton : public engine::Behaviour {
  public:
    engine::Ref<MapScreenController> _mapScreenController;
    int32_t _locationIndex = 0;
    int32_t _zoneIndex = 0;
    engine::Ref<engine::Image> _squareImage;
    // The location's picture, taken from the image when the button starts.
    std::shared_ptr<engine::Sprite> _imageMission;
    bool _isLocked = true;
    std::shared_ptr<engine::Sprite> _starFull;
    std::shared_ptr<engine::Sprite> _starEmpty;

    void OnPress();
    void Start() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
