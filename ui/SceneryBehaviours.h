#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class Material;
class SpriteRenderer;
} // namespace engine

namespace pinfolk {

// The small moving and lighting pieces of a battlefield's scenery.

// Pulses its material's alpha up and down for ever: about 2 / _speed seconds a pulse. Colour stays white.
class WaterFade : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Material> _material;
    float _speed = 1.0f; // alpha per second, > 0

    enum class Step { FadeIn, FadeOut };
    Step stepAction = Step::FadeIn;

    void Start() override;
    void Update() override;
    float alpha() const { return alpha_; }

  private:
    float alpha_ = 0.0f;
};

// Sets the scene's light, ambient light, fog and the camera's clear once, when it starts. The fog colour
// is TerrainVisuals' to set.
class AmbientLightSettings : public engine::Behaviour {
  public:
    engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float ambientIntensity = 1.0f;
    engine::Color ambientLight{0.42f, 0.45f, 0.5f, 1.0f};
    engine::Color lightDirectionalColor{1, 1, 1, 1};
    float lightDirectionalIntensity = 1.0f;
    bool useFog = true;
    float fogStart = 100.0f; // world units
    float fogEnd = 300.0f;
    engine::FogMode _fogMode = engine::FogMode::Linear;
    float _fogDensity = 1.0f;
    engine::CameraClearFlags _backgroundType = engine::CameraClearFlags::SolidColor;
    std::shared_ptr<engine::Material> _skyboxMaterial;

    void Start() override;
};

// Turns its object every frame by the speeds, degrees per second about its own x and y axes.
class SunControl : public engine::Behaviour {
  public:
    float sunRotationSpeed_x = 0.0f;
    float sunRotationSpeed_y = 0.0f;
    void Update() override;
};

// Moves its object every frame by the speeds, world units per second along its own x and z axes.
class CloudsControl : public engine::Behaviour {
  public:
    float cloudsMoveSpeed_x = 0.0f;
    float cloudsMoveSpeed_z = 0.0f;
    void Update() override;
};

class SceneVisuals : public engine::Behaviour {
  public:
    static inline engine::Ref<SceneVisuals> Instance;
    void Start() override;
};

// Holds no behaviour; the scene carries it where the fog and background were once set.
class SetFogNBackground : public engine::Behaviour {};

// Shows the enemy's house picture the campaign map chose, when there is one.
class SetEnemyHouseGameImage : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    void Start() override;
};

} // namespace pinfolk
