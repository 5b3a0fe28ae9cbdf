#pragma once
#include "engine/core/Component.h"

namespace pinfolk {

// A free-look camera. Without on-screen touch controls in the scene it moves with W, A, S, D (right and up),
// looks while the middle mouse button is held and moves forward and back with the wheel; with them ("Mobile"
// or "Mobile multiplayer") it looks with one finger and moves with a two-finger pinch, only while those
// controls leave the camera free.
class CamController : public engine::Behaviour {
  public:
    // Stored settings fill these (StoredSettings::ApplyCamera); they start at the settings' defaults so that
    // a scene without the settings screen still moves.
    static inline float movespeed = 20.0f;         // world units per second of a key or pan button
    static inline float zoomSpeed = 300.0f;        // wheel and pinch factor
    static inline float mouseSensitivity = 100.0f; // look factor
    static inline float clampAngle = 80.0f;        // degrees, > 0: the pitch stays within +- this

    // The two-player touch controls' camera flag, which they point here while they exist.
    static inline const bool* MultiplayerCamEnabled = nullptr;

    // The two-player camera: on the left side (x < 0) it starts turned round.
    bool multiplayer = false;
    float yaw = 0.0f;   // degrees about the vertical axis, unbounded
    float pitch = 0.0f; // degrees about the horizontal axis, within +- clampAngle after a look

    void Start() override;
    void Update() override;

    // A scene object named "Mobile" or "Mobile multiplayer" exists.
    static bool TouchScene();
    // Touch controls that leave the camera free exist.
    static bool TouchCameraFree();

  private:
    void Look(float dx, float dy, bool touch);
};

} // namespace pinfolk
