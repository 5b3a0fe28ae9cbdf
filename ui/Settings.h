#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Dropdown;
class Slider;
} // namespace engine

namespace pinfolk {

// The settings menu of the battle scenes: four panels (general, music, lighting, camera), restart and back
// to the map, and the graphics, sound and camera settings kept in the store. When it starts it writes the
// settings once to a store that has none, then applies every stored setting to the engine, the free camera
// and its own controls. A changed control is applied and stored at once. In a single-player battle the open
// menu pauses the game and stops the battle camera; closing gives back the time scale and camera it found.
class Settings : public engine::Behaviour {
  public:
    // The menu of the settings that started last; other screens hide while it is open.
    static inline engine::Ref<engine::GameObject> settingsMenuStatic;

    // The menu of the two-player scene: opening it pauses nothing.
    bool multiplayer = false;
    // Development switch: delete the stored settings (only those) and write fresh ones at every start.
    bool resetStoredKeys = false;
    std::string restartScene = "Game";
    std::string mapScene = "Map";

    engine::Ref<engine::Slider> brightnessSlider, volumeSlider, shadowDistanceSlider;
    engine::Ref<engine::Slider> camMoveSpeedSlider, camZoomSpeedSlider, camMouseSensitivitySlider,
        camClampAngleSlider;
    engine::Ref<engine::Dropdown> shadowCascadesDropdown, shadowProjectionDropdown;
    engine::Ref<engine::Dropdown> qualityDropdown, antiAliasingDropdown, VsyncDropdown,
        textureQualityDropdown, blendWeightsDropdown, anisotropicFilteringDropdown;
    engine::Ref<engine::GameObject> _settingsMenu;
    engine::Ref<engine::GameObject> generalPanel, musicPanel, lightingPanel, cameraPanel;
    std::vector<engine::Ref<engine::GameObject>> _allUIToActovate;
    engine::Ref<engine::GameObject> _greyLoading;

    // Options of the drop-downs, index for index with the stored values.
    static const std::vector<std::string>& AntiAliasingOptions();
    static const std::vector<std::string>& VsyncOptions();
    static const std::vector<std::string>& TextureQualityOptions();
    static const std::vector<std::string>& ShadowCascadeOptions();
    static const std::vector<std::string>& ShadowProjectionOptions();
    static const std::vector<std::string>& BlendWeightOptions();
    static const std::vector<std::string>& AnisotropicOptions();

    void openSettingsMenu();
    void closeSettingsMenu();
    void GeneralPanelActive();
    void MusicPanelActive();
    void LightningPanelActive();
    void CameraPanelActive();
    void ButtonRestart();
    void ButtonBackToMap();
    void SetQuality(int level);
    void SaveSettings();

    // The value the key has now in the engine, the free camera or the menu's control.
    float Current(std::string_view key) const;
    // Sets the key's engine value and its control (without raising its change).
    void Apply(std::string_view key, float value);

    void Start() override;
    // Keeps the brightness on the scene's own ambient light, which its battlefield may set after the start.
    void Update() override;
    const engine::MethodTable& Methods() const override;

  private:
    void ShowPanel(const engine::Ref<engine::GameObject>& panel);
    void Bind();
    void Changed(std::string_view key, float value);

    void ApplyBrightness(float v);

    // The ambient light the scene set (its biome's), which the brightness scales, and the one last applied.
    engine::Color sceneAmbient_{0, 0, 0, 1};
    engine::Color appliedAmbient_{-1, -1, -1, -1};
    float brightness_ = 0.0f;
    bool paused_ = false;
    float timeScaleBefore_ = 1.0f;
    bool cameraWasEnabled_ = false;
};

} // namespace pinfolk
