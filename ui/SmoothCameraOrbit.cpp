/*
 * Steers a camera around a target from mouse input, and drifts another object at constant
 * velocity. For the orbit, input changes only the wanted angles and the wanted distance;
 * LateUpdate then eases the actual rotation and distance toward them and derives the position from
 * both. Rotation is therefore settled before position in each frame. Init takes the starting state
 * from the transform and runs again whenever the component is re-enabled.
 */
#include "ui/SmoothCameraOrbit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace pinfolk {
namespace {

// The orbit's unit of pointer movement, and the frame length it was tuned at (50 frames a second).
constexpr float kStep = 0.02f;

// Normalised linear interpolation of rotations along the shorter way, t clamped to [0, 1].
engine::Quaternion NLerp(const engine::Quaternion& a, engine::Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping b when the dot product is negative keeps the blend
    // from going the long way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

} // namespace

// Wrapping comes before clamping: with limits -80 and 80, 400 becomes 40, where clamping alone
// would give 80.
float SmoothCameraOrbit::ClampAngle(float a, float min, float max) {
    if (a < -360.0f) a += 360.0f;
    if (a > 360.0f) a -= 360.0f;
    return std::clamp(a, min, max);
}

void SmoothCameraOrbit::Start() {
    Init();
    started_ = true;
}

void SmoothCameraOrbit::OnEnable() {
    // An enable that comes before Start is skipped here, since Start runs Init itself.
    if (started_) Init();
}

void SmoothCameraOrbit::Init() {
    engine::Transform& t = transform();
    if (!target) {
        engine::GameObject* go = engine::GameObject::Create("Cam Target");
        go->transform().set_position(t.position() + t.forward() * distance);
        target = &go->transform();
    }
    // Equal distances mean that no zoom easing is pending at the start.
    currentDistance = desiredDistance = distance;
    orbitPosition = t.position();
    orbitRotation = currentRotation = desiredRotation = t.rotation();
    xDeg = engine::math::Angle(engine::Vector3(1, 0, 0), t.right());
    yDeg = engine::math::Angle(engine::Vector3(0, 1, 0), t.up());
    // The camera sits behind the target along its own view direction: with no rotation, no offset
    // and distance 5, a target at the origin puts it at (0, 0, -5).
    orbitPosition =
        target->position() - (orbitRotation * engine::Vector3(0, 0, 1) * currentDistance + targetOffset);
}

void SmoothCameraOrbit::LateUpdate() {
    using engine::Input;
    if (!target) return;
    engine::Transform& t = transform();
    // Easing and idle time follow the frame's length; a stalled frame does not jump past the target.
    const float step = std::clamp(engine::Time::deltaTime(), 0.0f, 0.1f);
    // 1 for a 0.02 s frame, 0.5 for a 0.01 s frame, and at most 5 because step is capped at 0.1.
    const float frames = step / kStep;
    const float limitLow = static_cast<float>(yMinLimit), limitHigh = static_cast<float>(yMaxLimit);

    const auto turnTowardDesired = [&](float rate) {
        desiredRotation = engine::math::Euler(yDeg, xDeg, 0.0f);
        currentRotation = t.rotation();
        orbitRotation = NLerp(currentRotation, desiredRotation, rate);
        t.set_rotation(orbitRotation);
    };
    if (Input::GetMouseButton(2) && Input::GetKey(engine::KeyCode::LeftAlt) &&
        Input::GetKey(engine::KeyCode::LeftControl)) {
        // Zoom scales with distance: at 5 units and zoomRate 40, one unit of upward movement takes
        // off 0.5. This branch leaves the rotation and the idle time as they were.
        desiredDistance += std::abs(desiredDistance) *
                           (Input::GetAxis("Mouse Y") * -kStep * static_cast<float>(zoomRate) * 0.125f);
    } else if (Input::GetMouseButton(0)) {
        xDeg += Input::GetAxis("Mouse X") * xSpeed * kStep;
        yDeg -= Input::GetAxis("Mouse Y") * ySpeed * kStep;
        yDeg = ClampAngle(yDeg, limitLow, limitHigh);
        turnTowardDesired(zoomDampening * step);
        idleTime = 0.0f;
        autoRotateRamp = 0.0f;
    } else {
        idleTime += step;
        if (idleTime > autoRotate && autoRotate > 0.0f) {
            // The added kStep lets the ramp leave 0. At 50 frames a second it starts with 0.0001
            // and compounds by 0.5% a frame, reaching 1 after about 16 seconds; with xSpeed 200
            // the full turn is then 0.2 degrees a frame.
            autoRotateRamp =
                std::clamp(autoRotateRamp + (autoRotateRamp + kStep) * 0.005f * frames, 0.0f, 1.0f);
            xDeg += autoRotateRamp * (xSpeed * 0.001f) * frames;
        }
        yDeg = ClampAngle(yDeg, limitLow, limitHigh);
        turnTowardDesired(zoomDampening * step * 2.0f);
    }

    desiredDistance -= Input::GetAxis("Mouse ScrollWheel") * kStep * static_cast<float>(zoomRate) *
                       std::abs(desiredDistance);
    // Bounds the result of both zoom inputs before the easing below uses it.
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance = engine::math::Lerp(currentDistance, desiredDistance, zoomDampening * step);
    orbitPosition =
        target->position() - (orbitRotation * engine::Vector3(0, 0, 1) * currentDistance + targetOffset);
    t.set_position(orbitPosition);
}

void CameraControl::Update() {
    const float dt = engine::Time::deltaTime();
    transform().Translate({cameraMoveSpeed_x * dt, cameraMoveSpeed_y * dt, cameraMoveSpeed_z * dt});
}

} // namespace pinfolk
