/*
 * Pans the camera between two castle markers by mouse, keys or touch, with a glide after the input
 * ends. Each update first turns input into `speed`, then hands it to the spectator or the
 * first-person movement. `avgSpeed` follows `speed` during a drag and supplies the glide's
 * starting speed. Nothing moves until both markers are known.
 */
#include "ui/Inertia.h"

#include <cmath>
#include <string>

#include "battle/CastleVisuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Text.h"
#include "game/SniperRecoil.h"
#include "model/GameModel.h"

namespace pinfolk {
using engine::math::Lerp;

// Drags count below 85% of the height and right of the leftmost 10%. On a 1000 by 1000 screen,
// (101, 849) is inside and (100, 849) is not.
bool Inertia::InDragArea(engine::Vector2 pointer, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return false;
    return pointer.y / static_cast<float>(screenHeight) < 0.85f &&
           pointer.x / static_cast<float>(screenWidth) > 0.1f;
}

std::optional<float> Inertia::GroundX(engine::Vector2 screenPoint) const {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return std::nullopt;
    const engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    // The ground ahead, else (a ray at or above the horizon) the battlefield's middle plane.
    if (ray.direction.y < -1e-4f) {
        // Solves for the distance at which the ray reaches the ground: from height 30 down to 0
        // with a direction of -0.5, `t` is 60. A negative `t` lies behind the camera.
        const float t = (groundHeight - ray.origin.y) / ray.direction.y;
        if (t > 0.0f) return ray.GetPoint(t).x;
    }
    // The fallback plane is z = 0; a ray almost parallel to it has no usable crossing.
    if (std::abs(ray.direction.z) > 1e-4f) {
        const float t = -ray.origin.z / ray.direction.z;
        if (t > 0.0f) return ray.GetPoint(t).x;
    }
    return std::nullopt;
}

// Gives no value if either point misses, and the callers then keep the raw input speed.
std::optional<float> Inertia::GroundDelta(engine::Vector2 from, engine::Vector2 to) const {
    const std::optional<float> a = GroundX(from), b = GroundX(to);
    if (!a || !b) return std::nullopt;
    return *b - *a;
}

void Inertia::Start() {
    isDragging = false;
    Instance = this;
}

void Inertia::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Panning moves `refObject` when one is set, while the marker limits are tested against this
// component's own position.
engine::Transform& Inertia::Moved() {
    return refObject ? *refObject : transform();
}

// Runs on each update until both markers are found; assigned ones are kept, and the warning is
// logged once.
bool Inertia::ResolveMarkers() {
    // The castle templates carry the markers and may be spawned after the camera.
    if (!_minXPos && PlayerCastleVisuals::Instance) _minXPos = PlayerCastleVisuals::Instance->CameraMinX;
    if (!_maxXPos && EnemyCastleVisuals::Instance) _maxXPos = EnemyCastleVisuals::Instance->CameraMaxX;
    if (_minXPos && _maxXPos) return true;
    if (!missingMarkersLogged_) {
        engine::Log::Warning("Inertia: the camera markers are missing; the camera does not move");
        missingMarkersLogged_ = true;
    }
    return false;
}

bool Inertia::CameraNearPlayerCastle() const {
    return _minXPos && transform().position().x < _minXPos->position().x + 10.0f;
}

bool Inertia::CameraNearEnemyCastle() const {
    return _maxXPos && transform().position().x > _maxXPos->position().x - 7.0f;
}

void Inertia::Update() {
    const float dt = engine::Time::deltaTime();
    if (engine::Text* text = _debugText.Get())
        text->set_text(std::string("GameModel.FPSMode  = ") + (GameModel::FPSMode ? "True" : "False") +
                       "\nInput.touchCount  = " + std::to_string(engine::Input::touchCount()) + "\n");
    if (!ResolveMarkers()) return;
    const float minX = _minXPos->position().x;
    const float maxX = _maxXPos->position().x;

    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (UseMousePath) {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        ReadMouse(InDragArea({mouse.x, mouse.y}, width, height), dt);
        // Must follow ReadMouse, which fades `speed` when there is no drag and would weaken the
        // key's value.
        if (!GameModel::FPSMode) ReadKeys(dt);
    } else {
        const bool inArea =
            engine::Input::touchCount() > 0 && InDragArea(engine::Input::GetTouch(0).position, width, height);
        ReadTouch(inArea, dt, transform().position().x, minX, maxX);
    }

    // Clears what was just read for 0.2 seconds after a mode switch, so that motion from one mode
    // does not carry into the other. It therefore has to come after the input and before the
    // movement.
    if (engine::Time::timeSinceLevelLoad() < GameModel::ModeSwitchTime + 0.2f) {
        speed = {0, 0, 0};
        avgSpeed = {0, 0, 0};
    }

    const engine::Vector3 p = transform().position();
    if (GameModel::FPSMode)
        FirstPerson(p, minX, maxX, dt);
    else
        Spectator(p, minX, maxX);
}

void Inertia::ReadMouse(bool inArea, float dt) {
    if (engine::Input::GetMouseButtonUp(0) || !inArea) isDragging = false;
    if (inArea && engine::Input::GetMouseButtonDown(0)) isDragging = true;
    if (engine::Input::GetMouseButton(0) && isDragging) {
        speed = {engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"), 0.0f};
        // The axes count 0.1 a pixel; the spectator's step is the ground's move under the pointer.
        if (!GameModel::FPSMode) {
            const engine::Vector3 at = engine::Input::mousePosition();
            // An axis value of 1.5 stands for 15 pixels, hence the factor of 10 to recover where
            // the pointer was.
            const engine::Vector2 to{at.x, at.y}, from = to - engine::Vector2{speed.x, speed.y} * 10.0f;
            if (const auto delta = GroundDelta(from, to)) speed.x = *delta;
        }
        // Smooths the drag: at a `dt` of 0.02 the average moves a tenth of the way to the current
        // speed.
        avgSpeed = Lerp(avgSpeed, speed, dt * 5.0f);
        return;
    }
    if (!engine::Input::GetMouseButton(0) && isDragging) {
        speed = avgSpeed;
        isDragging = false;
    }
    speed = Lerp(speed, {0, 0, 0}, dt * lerpSpeed);
}

void Inertia::ReadKeys(float dt) {
    // A drag takes precedence over the keys.
    if (isDragging) return;
    // The mouse path moves by `speed.x` per frame, so the `dt` factor below makes `keyPanSpeed` a
    // rate per second.
    const float axis = engine::Input::GetAxis("Horizontal");
    // The spectator pan runs opposite to `speed`, so a key towards +x gives a negative speed.
    if (axis != 0.0f) speed.x = -axis * keyPanSpeed * dt;
}

void Inertia::ReadTouch(bool inArea, float dt, float cameraX, float minX, float maxX) {
    const int touches = engine::Input::touchCount();
    const bool pressed = engine::Input::GetMouseButtonDown(0) ||
                         (touches > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began);
    if (inArea && pressed) isDragging = true;
    // One finger pans. A second finger lets the speed fade without ending the drag, which resumes
    // when one is left.
    if (touches == 1 && inArea && isDragging) {
        lastTouch = engine::Input::GetTouch(0);
        speed = {lastTouch.deltaPosition.x, lastTouch.deltaPosition.y, 0.0f};
        // The touch pan steps a tenth of `speed`: ten times the ground's move keeps the ground under the
        // finger.
        if (!GameModel::FPSMode)
            if (const auto delta =
                    GroundDelta(lastTouch.position - lastTouch.deltaPosition, lastTouch.position))
                speed.x = *delta * 10.0f;
        // Within 100 units of a marker the average restarts from zero each frame, so at a `dt` of
        // 0.02 a release there glides at just 2% of the drag's speed.
        if (cameraX < minX + 100.0f) avgSpeed = {0, 0, 0};
        if (cameraX > maxX - 100.0f) avgSpeed = {0, 0, 0};
        avgSpeed = Lerp(avgSpeed, speed, dt);
        return;
    }
    // Lifting the finger or leaving the area turns the average into the glide, which the line
    // below fades out.
    if ((!inArea || touches == 0) && isDragging) {
        speed = avgSpeed;
        isDragging = false;
    }
    speed = Lerp(speed, {0, 0, 0}, dt);
}

void Inertia::Spectator(const engine::Vector3& p, float minX, float maxX) {
    // The step the pan would take; a step onto or past a marker is skipped whole.
    const float step = UseMousePath ? -speed.x : -0.1f * speed.x;
    const float n = p.x + step;
    if (n < maxX && n > minX) Moved().Translate({step, 0.0f, 0.0f}, engine::Space::Self);
    if (UseMousePath) return;

    engine::Transform& self = transform();
    // Positive `speed.x` pans towards -x, so this catches a camera beyond the lower marker and
    // still heading out, and puts it back on the marker. From there a step inwards passes the test
    // above.
    if (self.position().x < minX && speed.x > 0.0f) {
        speed.x = 0.0f;
        avgSpeed = {0, 0, 0};
        const engine::Vector3 at = self.position();
        self.set_position({minX, at.y, at.z});
    }
    if (self.position().x > maxX && speed.x < 0.0f) {
        speed.x = 0.0f;
        avgSpeed = {0, 0, 0};
        const engine::Vector3 at = self.position();
        self.set_position({maxX, at.y, at.z});
    }
}

void Inertia::FirstPerson(const engine::Vector3& p, float minX, float maxX, float dt) {
    engine::Transform& self = transform();
    // Sinks towards height 25 at 30 units a second, but waits 0.2 seconds after a shot so that the
    // recoil can show.
    if (self.position().y > 25.0f && engine::Time::timeSinceLevelLoad() > GameModel::LastShotTime + 0.2f)
        self.Translate({0.0f, -30.0f * dt, 0.0f}, engine::Space::Self);

    engine::Transform& moved = Moved();
    if (UseMousePath) {
        // Here positive speed moves towards +x, the reverse of the spectator pan. The mouse path
        // tests where the step would land, the touch path where the camera is now.
        if ((speed.x > 0.0f && p.x + speed.x < maxX) || (speed.x < 0.0f && p.x + speed.x > minX))
            moved.Translate({speed.x, 0.0f, 0.0f}, engine::Space::Self);
    } else {
        if ((speed.x > 0.0f && p.x < maxX) || (speed.x < 0.0f && p.x > minX))
            moved.Translate({0.03f * speed.x, 0.0f, 0.0f}, engine::Space::Self);
    }

    const float added = SniperRecoil::AddedHeight;
    // `s` is the vertical step and `h` the height checked against the limits; with the mouse, `h`
    // looks two steps ahead and leaves the recoil out.
    const float s = UseMousePath ? speed.y + added : 0.007f * speed.y + added;
    const float h = UseMousePath ? p.y + 2.0f * speed.y : p.y + 0.007f * speed.y + added;
    const float floor = UseMousePath ? 18.0f : 17.0f;
    if (speed.y > 0.0f || added > 0.0f) {
        // Recoil may lift the view past the ceiling of 25. With the mouse at height 24 and
        // `speed.y` 1, `h` is 26 and nothing moves; with 0.5 of recoil it rises by 1.5.
        if (h < 25.0f || added != 0.0f) moved.Translate({0.0f, s, 0.0f}, engine::Space::Self);
    } else if (speed.y < 0.0f || added < 0.0f) {
        if (h > floor) moved.Translate({0.0f, s, 0.0f}, engine::Space::Self);
    }

    // Read after the moves, so the pitch matches the new height.
    const float y = moved.position().y;
    // The view tilts down more as it sinks: `t` is 0 at 5 units above the floor, for 10 degrees,
    // and 1 on the floor, for 50. Halfway gives 30.
    const float t = ((y - floor) / -25.0f) * 5.0f + 1.0f;
    moved.set_localEulerAngles({engine::math::Lerp(10.0f, 50.0f, t), 0.0f, 0.0f});
}

} // namespace pinfolk
