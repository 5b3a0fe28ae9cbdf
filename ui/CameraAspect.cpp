/*
 * Fits the battle camera to the screen's shape once, at start: one aspect test picks the position,
 * another decides whether the field of view grows.
 */
#include "ui/CameraAspect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace pinfolk {

bool CameraAspect::IsWide(int screenWidth, int screenHeight) {
    if (screenHeight <= 0) return true;
    return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) > 1.5f;
}

float CameraAspect::FieldOfViewFor(float fieldOfView, int screenWidth, int screenHeight) {
    constexpr float kNarrowestFullView = 4.0f / 3.0f;
    if (screenWidth <= 0 || screenHeight <= 0) return fieldOfView;
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    if (aspect >= kNarrowestFullView) return fieldOfView;
    // `halfWidth` is half the view's width at 4:3, one unit ahead; 60 degrees on a square screen
    // becomes about 75.2.
    const float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * kNarrowestFullView;
    return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

void CameraAspect::Start() {
    widePosition = {-112.2f, -2.2f, -42.4f};
    narrowPosition = {-111.9f, 2.07f, -46.85f};
    const engine::Vector3 chosen =
        IsWide(engine::Screen::width(), engine::Screen::height()) ? widePosition : narrowPosition;
    transform().set_localPosition(chosen);
    CameraStartPos = chosen;
    // The field is read and written back, so a second run on a narrow screen would widen it again.
    if (auto* camera = gameObject().GetComponent<engine::Camera>())
        camera->fieldOfView =
            FieldOfViewFor(camera->fieldOfView, engine::Screen::width(), engine::Screen::height());
}

} // namespace pinfolk
