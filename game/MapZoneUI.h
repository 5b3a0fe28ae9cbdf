#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
} // namespace engine

namespace pinfolk {

// On each zone panel: its world-space canvas and the object holding its location buttons.
class MapZoneUI : public engine::Behaviour {
  public:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _buttons;

    // The canvas renders with (and takes pointer rays through) `camera`; the buttons show only while the
    // zone is open.
    void Init(engine::Camera* camera, bool locked);
};

} // namespace pinfolk
