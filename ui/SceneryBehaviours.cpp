/*
 * Fades the water, turns the sun, drifts the clouds and sets up the scene's light, fog and enemy
 * house picture. The moving pieces scale their speeds by the frame time in Update, while the
 * others act once in Start. The ambient light goes into shared render settings, where the settings
 * menu finds it and scales it by the brightness.
 */
#include "ui/SceneryBehaviours.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "model/GameModel.h"

namespace pinfolk {

void WaterFade::Start() {
    alpha_ = 0.0f;
    stepAction = Step::FadeIn;
    if (_material) _material->set_color({1, 1, 1, 0});
}

void WaterFade::Update() {
    const float step = _speed * engine::Time::deltaTime();
    if (stepAction == Step::FadeIn) {
        alpha_ += step;
        // The overshoot is dropped: at speed 1 and a 0.1 s frame, 0.95 becomes 1.05, is held at 1,
        // and the next frame shows 0.9.
        if (alpha_ > 1.0f) {
            alpha_ = 1.0f;
            stepAction = Step::FadeOut;
        }
    } else {
        alpha_ -= step;
        if (alpha_ < 0.0f) {
            alpha_ = 0.0f;
            stepAction = Step::FadeIn;
        }
    }
    if (_material) _material->set_color({1, 1, 1, alpha_});
}

void AmbientLightSettings::Start() {
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->backgroundColor = backgroundColor;
        camera->clearFlags = _backgroundType;
    }
    // This may run after the settings menu has started; its Update notices the new ambient light
    // and applies the brightness again.
    engine::RenderSettings::ambientIntensity = ambientIntensity;
    engine::RenderSettings::ambientLight = ambientLight;
    if (engine::GameObject* sun = engine::GameObject::Find("Directional Light"))
        if (engine::Light* light = sun->GetComponent<engine::Light>()) {
            light->color = lightDirectionalColor;
            light->intensity = lightDirectionalIntensity;
        }
    engine::RenderSettings::fog = useFog;
    engine::RenderSettings::fogMode = _fogMode;
    engine::RenderSettings::fogStartDistance = fogStart;
    engine::RenderSettings::fogEndDistance = fogEnd;
    engine::RenderSettings::fogDensity = _fogDensity;
    engine::Log::Info("Fog mode: " + std::to_string(static_cast<int>(engine::RenderSettings::fogMode)));
    // Without both the skybox mode and a material, the scene keeps the skybox it has.
    if (_backgroundType == engine::CameraClearFlags::Skybox && _skyboxMaterial)
        engine::RenderSettings::skybox = _skyboxMaterial;
}

void SunControl::Update() {
    const float dt = engine::Time::deltaTime();
    transform().Rotate({sunRotationSpeed_x * dt, sunRotationSpeed_y * dt, 0.0f});
}

void CloudsControl::Update() {
    const float dt = engine::Time::deltaTime();
    transform().Translate({cloudsMoveSpeed_x * dt, 0.0f, cloudsMoveSpeed_z * dt});
}

void SceneVisuals::Start() {
    // The last one to start takes the place of an earlier one.
    Instance = engine::Ref<SceneVisuals>(this);
}

void SetEnemyHouseGameImage::Start() {
    if (!GameModel::EnemyHouseSprite) return;
    // The cast drops const to fit the renderer's field; the picture is shared, not copied.
    if (engine::SpriteRenderer* r = _spriteRenderer.Get())
        r->sprite = std::const_pointer_cast<engine::Sprite>(GameModel::EnemyHouseSprite);
}

} // namespace pinfolk
