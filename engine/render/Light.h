#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
// Hard shadows take the nearest texel of the sun's map, soft ones blend the four nearest.
enum class LightShadows { None, Hard, Soft };

// A light. The renderer draws one directional light, the brightest enabled one, shining along its
// transform's forward, with its shadows as QualitySettings allow; point and spot lights are kept (intensity,
// range) but not drawn.
class Light : public Behaviour {
  public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.957f, 0.839f, 1.0f};
    float intensity = 1.0f;  // >= 0
    float range = 10.0f;     // world units; point and spot lights
    float spotAngle = 30.0f; // degrees; spot lights
    LightShadows shadows = LightShadows::None;

    // The direction the light travels in world space.
    Vector3 direction() const;
    static const std::vector<Light*>& allLights();
    // The directional light the renderer uses this frame, or none.
    static Light* mainDirectional();

    void OnEnable() override;
    void OnDisable() override;

  private:
    int slot_ = -1;
};

} // namespace engine
