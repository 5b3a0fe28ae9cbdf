#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene, drawn every frame while enabled, in order of depth. It looks along its transform's
// +Z with +Y up. Screen points are in pixels from the bottom-left corner.
class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;    // vertical, degrees, (0, 180)
    float nearClipPlane = 0.3f;   // world units, > 0
    float farClipPlane = 1000.0f; // world units, > near
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0;      // lower depths draw first
    int cullingMask = ~0; // layers it draws, a bit a layer

    // The enabled camera tagged "MainCamera", else the first enabled one, else none.
    static Camera* main();
    // Enabled cameras, in order of depth (ties keep the order they were enabled in).
    static std::vector<Camera*> allCameras();
    // The same into `out`, which keeps its storage: no allocation once it has grown.
    static void AllCameras(std::vector<Camera*>& out);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4 worldToCameraMatrix() const; // view matrix: camera space has +Z forward
    Matrix4 projectionMatrix() const;    // to OpenGL clip space

    // x, y in pixels from the bottom-left; z the distance in front of the camera (along its forward).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The point at screen (x, y) and z world units in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // x, y from 0 to 1 across the screen; z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through the screen point (z ignored), direction normalised.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    int slot_ = -1;
};

} // namespace engine
