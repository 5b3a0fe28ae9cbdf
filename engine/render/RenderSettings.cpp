/*
 * Works out how much of a colour survives the fog at a distance, from the scene-wide static
 * settings, and puts those settings back to the values they are declared with.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {

float RenderSettings::FogFactor(float d) {
    if (!fog) return 1.0f;
    float f = 1.0f;
    switch (fogMode) {
    case FogMode::Linear: {
        float span = fogEndDistance - fogStartDistance;
        // With start 0 and end 300, a distance of 75 keeps 225 / 300 = 0.75. Equal start and end
        // would divide by zero, so they give a hard step at the end distance.
        f = span != 0.0f ? (fogEndDistance - d) / span : (d < fogEndDistance ? 1.0f : 0.0f);
        break;
    }
    case FogMode::Exponential:
        f = std::exp(-fogDensity * d);
        break;
    case FogMode::ExponentialSquared: {
        float x = fogDensity * d;
        f = std::exp(-x * x);
        break;
    }
    }
    return std::clamp(f, 0.0f, 1.0f);
}

void RenderSettings::Reset() {
    ambientLight = {0.212f, 0.227f, 0.259f, 1.0f};
    ambientIntensity = 1.0f;
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skyTopColor = {0.25f, 0.45f, 0.80f, 1.0f};
    skyHorizonColor = {0.72f, 0.80f, 0.90f, 1.0f};
    skyBottomColor = {0.35f, 0.33f, 0.30f, 1.0f};
    skybox.reset();
}

} // namespace engine
