/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain a shared static list; main searches it in enabling order, while
 * AllCameras sorts a copy by depth. The screen conversions rescale by the pixel size and rely on
 * the viewport ones, and rays are built from two unprojected points.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Enable order, for ties of depth.
std::vector<std::pair<Camera*, uint64_t>>& EnableOrder() {
    static std::vector<std::pair<Camera*, uint64_t>> order;
    return order;
}

uint64_t NextOrder() {
    // Numbers are not reused, so a camera disabled and enabled again goes behind the others of its
    // depth.
    static uint64_t next = 0;
    return ++next;
}

} // namespace

void Camera::OnEnable() {
    // A second enable without a disable between would list the camera twice and so draw it twice.
    if (slot_ >= 0) return;
    slot_ = 1;
    EnableOrder().emplace_back(this, NextOrder());
}

void Camera::OnDisable() {
    slot_ = -1;
    std::erase_if(EnableOrder(), [this](const auto& e) { return e.first == this; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    // Depth, then the order of enabling: unique keys, so a plain sort keeps ties as enabled and takes no
    // temporary buffer. A copy: main() reads the enabling order.
    static std::vector<std::pair<Camera*, uint64_t>> order;
    order = EnableOrder();
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first->depth != b.first->depth ? a.first->depth < b.first->depth : a.second < b.second;
    });
    out.clear();
    for (auto& e : order)
        out.push_back(e.first);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (auto& [cam, order] : EnableOrder()) {
        // A camera being destroyed can still be listed until OnDisable takes it out.
        if (cam->IsBeingDestroyed()) continue;
        if (cam->CompareTag("MainCamera")) return cam;
        if (!first) first = cam;
    }
    return first;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The transform's scale is left out, so the view matrix is the inverse of a pure turn and
    // move.
    Matrix4 m = glm::mat4_cast(t.rotation());
    m[3] = Vector4(t.position(), 1.0f);
    return glm::inverse(m);
}

Matrix4 Camera::projectionMatrix() const {
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    // The planes are forced apart to avoid a division by zero in the matrix: near 0.3 with far 0.1
    // gives a far plane of 0.3003.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspectiveLH_NO(fov * math::kDeg2Rad, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // Here w equals the view depth, which is zero in the camera's own plane. Behind the camera it
    // is negative, which mirrors x and y, so callers must check the sign of the returned z.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // A point at view depth z: scale the direction through the near plane so its forward component is z.
    float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * math::kDeg2Rad);
    // With a 90 degree field of view and aspect 2, viewport (1, 0.5) at depth 10 gives (2, 0, 1),
    // then (20, 0, 10) in camera space.
    Vector3 local{(viewport.x * 2 - 1) * tanHalf * aspect(), (viewport.y * 2 - 1) * tanHalf, 1.0f};
    local *= viewport.z;
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float w = static_cast<float>(std::max(pixelWidth(), 1)),
          h = static_cast<float>(std::max(pixelHeight(), 1));
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Both points lie on one line through the eye, so a second depth one unit further on gives the
    // direction.
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    float w = static_cast<float>(std::max(pixelWidth(), 1)),
          h = static_cast<float>(std::max(pixelHeight(), 1));
    return ViewportPointToRay({screen.x / w, screen.y / h, 0});
}

} // namespace engine
