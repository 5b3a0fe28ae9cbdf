#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pinfolk {

class LocationButton;

// The location buttons of a zone panel, in location order.
class MapZoneButtons : public engine::Component {
  public:
    std::vector<engine::Ref<LocationButton>> _locationButtons;
};

} // namespace pinfolk
