/*
 * Turns input into camera movement, on one of two paths chosen each frame by whether touch
 * controls exist in the scene. The start takes the angles from the transform; after that yaw and
 * pitch are the source, and each look rebuilds the rotation from them.
 */
#include "ui/CamController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "ui/Mobile.h"
#include "ui/StoredSettings.h"

namespace pinfolk {

namespace {

// Makes 350 into -10; left as 350, a pitch would jump to the upper limit of 80 at the first look.
float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

} // namespace

bool CamController::TouchScene() {
    return engine::GameObject::Find(Mobile::kObjectName) || engine::GameObject::Find("Mobile multiplayer");
}

bool CamController::TouchCameraFree() {
    if (engine::GameObject::Find(Mobile::kObjectName) && Mobile::camEnabled) return true;
    // The pointer is tested before it is read, as it is null without two-player controls.
    return MultiplayerCamEnabled && engine::GameObject::Find("Mobile multiplayer") && *MultiplayerCamEnabled;
}

void CamController::Start() {
    StoredSettings::ApplyCamera();
    const engine::Vector3 angles = transform().localEulerAngles();
    yaw = Signed(angles.y);
    pitch = Signed(angles.x);
    if (transform().position().x < 0.0f && multiplayer) yaw += 180.0f;
}

void CamController::Update() {
    using engine::Input;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    if (!TouchScene()) {
        const float step = movespeed * dt;
        if (Input::GetKey(engine::KeyCode::A)) t.Translate({-step, 0, 0});
        if (Input::GetKey(engine::KeyCode::D)) t.Translate({step, 0, 0});
        if (Input::GetKey(engine::KeyCode::W)) t.Translate({0, step, 0});
        if (Input::GetKey(engine::KeyCode::S)) t.Translate({0, -step, 0});
        if (Input::GetMouseButton(2)) Look(Input::GetAxis("Mouse X"), -Input::GetAxis("Mouse Y"), false);
        t.Translate({0, 0, Input::GetAxis("Mouse ScrollWheel") * dt * zoomSpeed});
        return;
    }
    if (!TouchCameraFree()) return;
    if (Input::touchCount() == 1) {
        const engine::Touch touch = Input::GetTouch(0);
        Look(touch.deltaPosition.x, -touch.deltaPosition.y, true);
    } else if (Input::touchCount() == 2) {
        const engine::Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        // Subtracting each finger's last movement gives the earlier gap: from 100 to 120 pixels
        // moves (100 - 120) * -0.005 * 300 = 30 units forward.
        const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        const float now = glm::length(a.position - b.position);
        t.Translate({0, 0, (before - now) * -0.005f * zoomSpeed});
    }
}

void CamController::Look(float dx, float dy, bool touch) {
    const float dt = engine::Time::deltaTime();
    const float factor = touch ? 0.2f : 1.0f;
    yaw += mouseSensitivity * dx * dt * factor;
    pitch += factor * (mouseSensitivity * dy * dt);
    // A negative limit would put the lower bound above the upper one, which std::clamp does not
    // allow.
    const float limit = std::max(clampAngle, 0.0f);
    pitch = std::clamp(pitch, -limit, limit);
    // Roll is set to 0 each time, so repeated looks cannot tilt the horizon.
    transform().set_rotation(engine::math::Euler(pitch, yaw, 0.0f));
}

} // namespace pinfolk
