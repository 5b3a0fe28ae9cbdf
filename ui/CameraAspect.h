#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pinfolk {

// Puts the battle camera at its wide-screen or its narrow-screen start position (local to its parent) when
// it starts, and publishes the one chosen; on a screen narrower than 4:3 it also widens the camera's view.
class CameraAspect : public engine::Behaviour {
  public:
    static inline engine::Vector3 CameraStartPos{0, 0, 0};

    engine::Vector3 widePosition{0, 0, 0};
    engine::Vector3 narrowPosition{0, 0, 0};

    void Start() override;

    // Wider than 3:2 (strictly) takes the wide position.
    static bool IsWide(int screenWidth, int screenHeight);
    // The vertical field of view that keeps, on a screen narrower than 4:3, the width of the field that
    // `fieldOfView` shows at 4:3, so that a tall window still sees the whole placement grid; unchanged at 4:3
    // and wider.
    static float FieldOfViewFor(float fieldOfView, int screenWidth, int screenHeight);
};

} // namespace pinfolk
