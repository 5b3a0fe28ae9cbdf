#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// Scene-wide look: ambient light, fog and the sky that cameras clearing to the sky show.
struct RenderSettings {
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogDensity = 0.01f;      // exponential modes, per world unit
    static inline float fogStartDistance = 0.0f; // linear mode, world units from the camera
    static inline float fogEndDistance = 300.0f;
    // The sky: a gradient from the horizon up to the top and down to the bottom.
    static inline Color skyTopColor{0.25f, 0.45f, 0.80f, 1.0f};
    static inline Color skyHorizonColor{0.72f, 0.80f, 0.90f, 1.0f};
    static inline Color skyBottomColor{0.35f, 0.33f, 0.30f, 1.0f};
    // When set, its colours "_SkyTint" (top), "_HorizonColor" and "_GroundColor" replace the three above,
    // each where the material has it.
    static inline std::shared_ptr<Material> skybox;

    // Fog left on the colour at a distance: 1 keeps the colour, 0 is all fog.
    static float FogFactor(float distance);
    static void Reset();
};

} // namespace engine
