#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine {
class Text;
}

namespace pinfolk {

// The battle camera's pan: a drag slides the camera along the battlefield (opposite to the drag) with a
// velocity that carries on and dies away after release, between the player's and the enemy's camera markers.
// In the first-person modes the same drag aims: sideways, up and down within a band of heights, with the tilt
// following the height. On the desktop the arrow keys and A/D pan as well. Disabled, it does nothing.
class Inertia : public engine::Behaviour {
  public:
    static inline Inertia* Instance = nullptr;
    // The mouse path (desktop, where touches also drive the mouse); the touch path otherwise.
    static inline bool UseMousePath = true;

    // Pointer-delta units per frame.
    engine::Vector3 speed{0, 0, 0};
    // Smoothed drag velocity, handed to `speed` when a drag ends.
    engine::Vector3 avgSpeed{0, 0, 0};
    bool isDragging = false;
    // Per second: how fast the mouse path's velocity dies away.
    float lerpSpeed = 5.0f;
    // World units per second of a held pan key.
    float keyPanSpeed = 60.0f;
    // Height of the ground a spectator drag holds under the pointer: the ground point first under it stays
    // under it (with a camera on this object; without one a pixel moves a fixed step).
    float groundHeight = 3.0f;
    engine::Touch lastTouch;
    // What the pan moves: the camera itself when unset, or the root MoveCamera installs.
    engine::Ref<engine::Transform> refObject;
    // Markers whose world x bound the slide; the castles' CameraMinX / CameraMaxX when unset.
    engine::Ref<engine::Transform> _minXPos;
    engine::Ref<engine::Transform> _maxXPos;
    // Diagnostics line, rewritten every frame when set.
    engine::Ref<engine::Text> _debugText;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The camera is within 10 of the player's marker (strictly); false without markers.
    bool CameraNearPlayerCastle() const;
    // The camera is within 7 of the enemy's marker (strictly); false without markers.
    bool CameraNearEnemyCastle() const;

    // Inside the drag area: below the top 15 % and right of the left 10 % of the screen.
    static bool InDragArea(engine::Vector2 pointer, int screenWidth, int screenHeight);

    // The world x of the ground point under a screen point (pixels, origin bottom-left); none without a
    // camera or for a ray that never meets the ground or the battlefield's middle plane (z = 0).
    std::optional<float> GroundX(engine::Vector2 screenPoint) const;

  private:
    // The spectator drag's step for a pointer move from `from` to `to`, in world x; none without a ground.
    std::optional<float> GroundDelta(engine::Vector2 from, engine::Vector2 to) const;
    bool ResolveMarkers();
    void ReadMouse(bool inArea, float dt);
    void ReadTouch(bool inArea, float dt, float cameraX, float minX, float maxX);
    void ReadKeys(float dt);
    void Spectator(const engine::Vector3& p, float minX, float maxX);
    void FirstPerson(const engine::Vector3& p, float minX, float maxX, float dt);
    engine::Transform& Moved();

    bool missingMarkersLogged_ = false;
};

} // namespace pinfolk
