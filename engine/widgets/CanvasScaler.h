#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Sets the scale factor of the root canvas on its object, so that a layout made for one screen size
// keeps its proportions on others.
class CanvasScaler final : public Behaviour {
  public:
    enum class ScaleMode {
        ConstantPixelSize,   // the scale is scaleFactor whatever the screen
        ScaleWithScreenSize, // the reference resolution is stretched to the screen
    };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;              // ConstantPixelSize; > 0
    Vector2 referenceResolution{800, 600}; // ScaleWithScreenSize; pixels, both > 0
    // ScaleWithScreenSize: 0 follows the width, 1 the height, values between blend them logarithmically.
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit on a screen of that size.
    float ScaleFor(float screenWidth, float screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
