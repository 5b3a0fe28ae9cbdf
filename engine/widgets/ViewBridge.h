#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

// The camera operations world-space canvases need, in one place.
namespace engine::view {

HandleId CameraHandle(Camera* camera);
// The main camera, or none.
Camera* MainCamera();
// A world point in window pixels (origin bottom-left); false behind the camera or without one.
bool WorldToScreen(Camera* camera, const Vector3& world, Vector2& screen);
// The ray through a screen point (window pixels, origin bottom-left); false without a camera.
bool ScreenRay(Camera* camera, const Vector2& screen, Vector3& origin, Vector3& direction);

} // namespace engine::view
