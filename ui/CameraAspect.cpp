#include "ui/CameraAspect.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace pinfolk {

bool CameraAspect::IsWide(int screenWidth, int screenHeight) {
    if (screenHeight <= 0) return true;
    return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) > 1.5f;
}

void CameraAspect::Start() {
    widePosition = {-112.2f, -2.2f, -42.4f};
    narrowPosition = {-111.9f, 2.07f, -46.85f};
    const engine::Vector3 chosen =
        IsWide(engine::Screen::width(), engine::Screen::height()) ? widePosition : narrowPosition;
    transform().set_localPosition(chosen);
    CameraStartPos = chosen;
}

} // namespace pinfolk
