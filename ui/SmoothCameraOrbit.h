#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pinfolk {

// Orbits a target with the primary button, zooms with the wheel (or the middle button with left Alt and
// Control), eases toward the wanted rotation and distance, and turns slowly by itself when left alone.
// Pointer and wheel turns count 0.02 per unit of movement, whatever the frame rate; easing, idle time and
// the self-turn count the frame's length, so that they run as fast at any frame rate as at 50 a second.
class SmoothCameraOrbit : public engine::Behaviour {
  public:
    // Orbited point; a "Cam Target" object is made in front of the camera when none is set.
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetOffset{0, 0, 0};
    float distance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80; // degrees
    int yMaxLimit = 80;  // degrees
    int zoomRate = 40;
    float panSpeed = 0.3f;
    float zoomDampening = 5.0f;
    // Idle time (in 0.02 steps) before the self-turn; 0 or less turns it off.
    float autoRotate = 1.0f;

    float xDeg = 0.0f, yDeg = 0.0f;
    float currentDistance = 0.0f, desiredDistance = 0.0f;
    engine::Quaternion currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, orbitRotation{1, 0, 0, 0};
    engine::Vector3 orbitPosition{0, 0, 0};
    float idleTime = 0.0f;
    float autoRotateRamp = 0.0f;

    // a wrapped once into [-360, 360] from either side, then clamped to [min, max].
    static float ClampAngle(float a, float min, float max);

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Init();
    bool started_ = false;
};

// Moves its object along its own axes at a constant velocity (a fly-by).
class CameraControl : public engine::Behaviour {
  public:
    float cameraMoveSpeed_x = 0.0f, cameraMoveSpeed_y = 0.0f, cameraMoveSpeed_z = 0.0f; // units per second
    void Update() override;
};

} // namespace pinfolk
