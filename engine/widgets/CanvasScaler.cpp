#include "engine/widgets/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/widgets/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1.0f;
    // Blending in log space makes a screen twice as wide and half as high come out at scale 1.
    float logWidth = std::log2(screenWidth / referenceResolution.x);
    float logHeight = std::log2(screenHeight / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::OnEnable() {
    if (auto* c = GetComponent<Canvas>()) c->AttachScaler(this);
}

void CanvasScaler::OnDisable() {
    if (auto* c = GetComponent<Canvas>()) c->DetachScaler(this);
}

} // namespace engine
