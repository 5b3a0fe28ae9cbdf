#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Light;
}

namespace pinfolk {

// Makes the light on its own object flicker between two intensities, out of step with other fires.
class FireLightControl : public engine::Behaviour {
  public:
    float minIntensity = 1.5f;
    float maxIntensity = 2.5f;
    // Drawn from [0, 65000] at start; where in the noise this fire reads.
    float noiseSeed = 0.0f;

    void Start() override;
    void Update() override;

    // Smooth gradient noise over the plane, in [0, 1].
    static float PerlinNoise(float x, float y);

  private:
    engine::Ref<engine::Light> light_;
};

} // namespace pinfolk
