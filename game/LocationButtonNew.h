#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
struct Sprite;
} // namespace engine

namespace pinfolk {

class MapScreenController;

// The other location-button style: a lock mark and a row of stars; a tap opens the first objectives
// pop-up. Hidden while its location is locked.
class LocationButtonNew : public engine::Behaviour {
  public:
    engine::Ref<MapScreenController> _mapScreenController;
    int32_t _locationIndex = 0;
    int32_t _zoneIndex = 0;
    engine::Ref<engine::Image> _squareImage;
    engine::Ref<engine::GameObject> _lockImage;
    engine::Ref<engine::GameObject> _stars;
    bool _isLocked = true;
    std::shared_ptr<engine::Sprite> _starFull;
    std::shared_ptr<engine::Sprite> _starEmpty;
    // Not consulted.
    std::vector<engine::Ref<engine::Image>> _missionStars;

    void OnPress();
    void Start() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
