/*
 * Wraps the camera calls so that a null camera yields an empty handle or false instead of being
 * dereferenced.
 */
#include "engine/widgets/ViewBridge.h"

#include "engine/render/Camera.h"

namespace engine::view {

HandleId CameraHandle(Camera* camera) {
    return camera ? camera->Handle() : HandleId{};
}

Camera* MainCamera() {
    return Camera::main();
}

bool WorldToScreen(Camera* camera, const Vector3& world, Vector2& screen) {
    if (!camera) return false;
    Vector3 p = camera->WorldToScreenPoint(world);
    // A depth of zero or less is rejected before the output is written, so `screen` keeps its old
    // value on failure.
    if (p.z <= 0) return false;
    screen = {p.x, p.y};
    return true;
}

bool ScreenRay(Camera* camera, const Vector2& screen, Vector3& origin, Vector3& direction) {
    if (!camera) return false;
    Ray r = camera->ScreenPointToRay({screen.x, screen.y, 0});
    origin = r.origin;
    direction = r.direction;
    return glm::length(direction) > 0;
}

} // namespace engine::view
