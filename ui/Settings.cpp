/*
 * Runs the battle's settings menu and carries values between the store, the engine and the
 * controls. Start loads each stored value through Apply, then Bind attaches listeners, so that a
 * player's change goes through Changed, which checks the range, applies the value and stores what
 * Current reads back. Controls are set without notifying, which keeps Apply from calling Changed
 * again. Update holds the brightness on the scene's own ambient light. Opening and closing the
 * menu share the saved time scale and camera state.
 */
#include "ui/Settings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/GameSounds.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "ui/CamController.h"
#include "ui/Inertia.h"
#include "ui/StoredSettings.h"

namespace pinfolk {
namespace {

using K = StoredSettings::Keys;
using engine::QualitySettings;

// Sample counts by drop-down index. The store and the engine hold the count, not the index.
constexpr std::array<int, 4> kSamples{0, 2, 4, 8};
// Cascade counts by drop-down index. Here the store holds the index, unlike the sample counts.
constexpr std::array<int, 3> kCascades{1, 2, 4};

// Searches from the largest count down, so a count between two entries takes the lower one: 3
// gives index 1 (2x) and 16 gives index 3 (8x). Anything below zero gives 0.
int SampleIndex(int samples) {
    for (size_t i = kSamples.size(); i-- > 0;)
        if (samples >= kSamples[i]) return static_cast<int>(i);
    return 0;
}

// Anything other than one or two bones shows as the last option, four bones.
int BlendIndex(engine::BlendWeights w) {
    return w == engine::BlendWeights::OneBone ? 0 : w == engine::BlendWeights::TwoBones ? 1 : 2;
}

void PlayButton() {
    if (GameSounds* sounds = GameSounds::Instance) sounds->PlayButtonSound();
}

// An empty reference is skipped, so a scene may leave a panel unassigned.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

void SetControl(const engine::Ref<engine::Slider>& slider, float v) {
    if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(v);
}

// Here v is an option index, not the engine's value; callers convert first where the two differ.
void SetControl(const engine::Ref<engine::Dropdown>& dropdown, float v) {
    if (engine::Dropdown* d = dropdown.Get()) {
        d->SetValueWithoutNotify(static_cast<int>(v));
        d->RefreshShownValue();
    }
}

float ValueOr(const engine::Ref<engine::Slider>& slider, float fallback) {
    const engine::Slider* s = slider.Get();
    return s ? s->value() : fallback;
}

} // namespace

// Same order as kSamples, because Bind uses the chosen index to look up the count there. The two
// must change together.
const std::vector<std::string>& Settings::AntiAliasingOptions() {
    static const std::vector<std::string> o{"Off", "2x", "4x", "8x"};
    return o;
}
const std::vector<std::string>& Settings::VsyncOptions() {
    static const std::vector<std::string> o{"Off", "Every blank", "Every 2nd blank", "Every 3rd blank",
                                            "Every 4th blank"};
    return o;
}
const std::vector<std::string>& Settings::TextureQualityOptions() {
    static const std::vector<std::string> o{"Full", "Half", "Quarter", "Eighth"};
    return o;
}
// Same order as kCascades: index 2 is four cascades.
const std::vector<std::string>& Settings::ShadowCascadeOptions() {
    static const std::vector<std::string> o{"No cascades", "Two cascades", "Four cascades"};
    return o;
}
const std::vector<std::string>& Settings::ShadowProjectionOptions() {
    static const std::vector<std::string> o{"Close fit", "Stable fit"};
    return o;
}
const std::vector<std::string>& Settings::BlendWeightOptions() {
    static const std::vector<std::string> o{"One bone", "Two bones", "Four bones"};
    return o;
}
const std::vector<std::string>& Settings::AnisotropicOptions() {
    static const std::vector<std::string> o{"Disabled", "Enabled", "Forced on"};
    return o;
}

const engine::MethodTable& Settings::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<Settings>({
        {"openSettingsMenu", &Settings::openSettingsMenu},
        {"closeSettingsMenu", &Settings::closeSettingsMenu},
        {"GeneralPanelActive", &Settings::GeneralPanelActive},
        {"MusicPanelActive", &Settings::MusicPanelActive},
        {"LightningPanelActive", &Settings::LightningPanelActive},
        {"CameraPanelActive", &Settings::CameraPanelActive},
        {"ButtonRestart", &Settings::ButtonRestart},
        {"ButtonBackToMap", &Settings::ButtonBackToMap},
    });
    return table;
}

// Slider settings are read from the slider, with the engine, camera or remembered value as
// fallback; drop-down settings come straight from the engine. The result is in the form the store
// keeps, so it can be passed back to Apply. An unknown key gives 0.
float Settings::Current(std::string_view key) const {
    if (key == K::QualityLevel) return static_cast<float>(QualitySettings::GetQualityLevel());
    if (key == K::AntiAliasing) return static_cast<float>(QualitySettings::antiAliasing());
    if (key == K::Vsync) return static_cast<float>(QualitySettings::vSyncCount());
    if (key == K::TextureQuality) return static_cast<float>(QualitySettings::masterTextureLimit());
    if (key == K::AmbientLight) return ValueOr(brightnessSlider, brightness_);
    if (key == K::Volume) return ValueOr(volumeSlider, engine::AudioListener::volume());
    // Distances are stored whole: a slider at 149.7 gives 149.
    if (key == K::ShadowDistance)
        return std::trunc(ValueOr(shadowDistanceSlider, QualitySettings::shadowDistance()));
    // Integer division turns the counts 1, 2 and 4 into the indices 0, 1 and 2, undoing the
    // kCascades lookup in Apply.
    if (key == K::ShadowCascades) return static_cast<float>(QualitySettings::shadowCascades() / 2);
    if (key == K::CamMoveSpeed) return ValueOr(camMoveSpeedSlider, CamController::movespeed);
    if (key == K::CamZoomSpeed) return ValueOr(camZoomSpeedSlider, CamController::zoomSpeed);
    if (key == K::CamMouseSensitivity)
        return ValueOr(camMouseSensitivitySlider, CamController::mouseSensitivity);
    if (key == K::CamClampAngle) return ValueOr(camClampAngleSlider, CamController::clampAngle);
    if (key == K::BlendWeights) return static_cast<float>(BlendIndex(QualitySettings::blendWeights()));
    if (key == K::AnisotropicFiltering)
        return static_cast<float>(static_cast<int>(QualitySettings::anisotropicFiltering()));
    if (key == K::ShadowProjection)
        return static_cast<float>(static_cast<int>(QualitySettings::shadowProjection()));
    return 0.0f;
}

// Takes v in stored form and does no range check of its own beyond the two clamped table lookups;
// Changed checks the player's values first. It doesn't write to the store, and an unknown key
// changes nothing.
void Settings::Apply(std::string_view key, float v) {
    const int i = static_cast<int>(v);
    if (key == K::QualityLevel) {
        QualitySettings::SetQualityLevel(i);
        SetControl(qualityDropdown, v);
    } else if (key == K::AntiAliasing) {
        QualitySettings::set_antiAliasing(i);
        // Converts the count the engine now holds back to an index, so 4 samples select entry 2.
        SetControl(antiAliasingDropdown, static_cast<float>(SampleIndex(QualitySettings::antiAliasing())));
    } else if (key == K::Vsync) {
        QualitySettings::set_vSyncCount(i);
        SetControl(VsyncDropdown, v);
    } else if (key == K::TextureQuality) {
        QualitySettings::set_masterTextureLimit(i);
        SetControl(textureQualityDropdown, v);
    } else if (key == K::AmbientLight) {
        ApplyBrightness(v);
        SetControl(brightnessSlider, v);
    } else if (key == K::Volume) {
        engine::AudioListener::set_volume(v);
        SetControl(volumeSlider, v);
    } else if (key == K::ShadowDistance) {
        QualitySettings::set_shadowDistance(v);
        SetControl(shadowDistanceSlider, v);
    } else if (key == K::ShadowCascades) {
        // The clamp keeps the lookup inside the table: index 2 gives 4 cascades, and so would 5.
        QualitySettings::set_shadowCascades(kCascades[static_cast<size_t>(std::clamp(i, 0, 2))]);
        SetControl(shadowCascadesDropdown, v);
    } else if (key == K::CamMoveSpeed) {
        CamController::movespeed = v;
        SetControl(camMoveSpeedSlider, v);
    } else if (key == K::CamZoomSpeed) {
        CamController::zoomSpeed = v;
        SetControl(camZoomSpeedSlider, v);
    } else if (key == K::CamMouseSensitivity) {
        CamController::mouseSensitivity = v;
        SetControl(camMouseSensitivitySlider, v);
    } else if (key == K::CamClampAngle) {
        CamController::clampAngle = v;
        SetControl(camClampAngleSlider, v);
    } else if (key == K::BlendWeights) {
        constexpr engine::BlendWeights kWeights[] = {
            engine::BlendWeights::OneBone, engine::BlendWeights::TwoBones, engine::BlendWeights::FourBones};
        QualitySettings::set_blendWeights(kWeights[std::clamp(i, 0, 2)]);
        SetControl(blendWeightsDropdown, v);
    } else if (key == K::AnisotropicFiltering) {
        QualitySettings::set_anisotropicFiltering(static_cast<engine::AnisotropicFiltering>(i));
        SetControl(anisotropicFilteringDropdown, v);
    } else if (key == K::ShadowProjection) {
        QualitySettings::set_shadowProjection(static_cast<engine::ShadowProjection>(i));
        SetControl(shadowProjectionDropdown, v);
    }
}

// The default brightness leaves the scene's ambient light as it is; other values scale it, so that a
// biome keeps its tint.
void Settings::ApplyBrightness(float v) {
    // Remembered so that Update can apply the same brightness to a new ambient light.
    brightness_ = v;
    // At half the default, k is 0.5 and an ambient of (0.42, 0.45, 0.5) becomes (0.21, 0.225,
    // 0.25). The default must not be zero.
    const float k = v / StoredSettings::Get(K::AmbientLight).defaultValue;
    const engine::Color& a = sceneAmbient_;
    // Scales from the scene's own light, not the last result, so repeated changes don't build up.
    // Each channel stops at 1, which can shift the tint at high brightness: 0.5 * 3 is cut to 1.
    appliedAmbient_ = {std::min(a.r * k, 1.0f), std::min(a.g * k, 1.0f), std::min(a.b * k, 1.0f), 1.0f};
    engine::RenderSettings::ambientLight = appliedAmbient_;
}

void Settings::Update() {
    // A light equal to the one last applied means nothing else has set it. Any other value is
    // taken as the scene's new base; without this test the scaled light would be scaled again
    // every frame.
    if (engine::RenderSettings::ambientLight == appliedAmbient_) return;
    sceneAmbient_ = engine::RenderSettings::ambientLight;
    ApplyBrightness(brightness_);
}

void Settings::Start() {
    // Must come before the settings are applied, since the brightness scales this colour and its
    // initial black would stay black.
    sceneAmbient_ = engine::RenderSettings::ambientLight;
    Show(_greyLoading, false);
    // Opening and closing work on this shared reference, so they act on the menu of whichever
    // settings started last.
    settingsMenuStatic = _settingsMenu;
    for (const auto& go : _allUIToActovate)
        Show(go, true);
    // Deleting comes before the check below, so that the emptied store is filled again in the same
    // start.
    if (resetStoredKeys) StoredSettings::DeleteAll();
    // Any setting the store lacks is written from the current values; a store that has them all is left.
    if (!StoredSettings::AllStored()) SaveSettings();
    // The quality level first: it sets several of the values after it.
    static constexpr std::string_view kOrder[] = {
        K::QualityLevel,   K::AntiAliasing,   K::Vsync,
        K::TextureQuality, K::BlendWeights,   K::AnisotropicFiltering,
        K::CamMoveSpeed,   K::CamZoomSpeed,   K::CamMouseSensitivity,
        K::CamClampAngle,  K::AmbientLight,   K::Volume,
        K::ShadowDistance, K::ShadowCascades, K::ShadowProjection,
    };
    // Each key ends up applied, from the store or from its default, before any listener is
    // attached.
    for (std::string_view key : kOrder) {
        if (const auto v = StoredSettings::Read(key)) {
            Apply(key, *v);
            continue;
        }
        // A bad stored value (logged by Read) gives way to the default, which is stored in its place.
        const float fallback = StoredSettings::Get(key).defaultValue;
        Apply(key, fallback);
        StoredSettings::Write(key, fallback);
    }
    Bind();
    // The general panel is left as the scene has it, while the other three start hidden. The whole
    // menu is hidden last.
    Show(musicPanel, false);
    Show(lightingPanel, false);
    Show(cameraPanel, false);
    Show(_settingsMenu, false);
}

// Fills gaps: a key already in the store keeps its value unless resetStoredKeys is set. Changes
// made in the menu are stored by Changed, not here.
void Settings::SaveSettings() {
    for (const StoredSetting& s : StoredSettings::All())
        if (!engine::PlayerPrefs::HasKey(s.key) || resetStoredKeys)
            StoredSettings::Write(s.key, Current(s.key));
}

// A value outside the setting's range is neither applied nor stored; both ends of the range are
// allowed.
void Settings::Changed(std::string_view key, float value) {
    const StoredSetting& s = StoredSettings::Get(key);
    if (value < s.min || value > s.max) return;
    Apply(key, value);
    // Stores what Current reads back rather than the raw value, so a shadow distance of 80.6 is
    // stored as 80.
    StoredSettings::Write(key, Current(key));
    if (key != K::QualityLevel) return;
    // A quality level brings its own values: the controls and the store follow them.
    for (std::string_view k :
         {K::AntiAliasing, K::Vsync, K::TextureQuality, K::ShadowDistance, K::ShadowCascades, K::BlendWeights,
          K::AnisotropicFiltering, K::ShadowProjection}) {
        float v = Current(k);
        if (k == K::ShadowDistance) {
            // Current would read the slider, which still shows the distance from before the level
            // changed, so the engine is asked instead and the slider is moved to match.
            v = std::trunc(QualitySettings::shadowDistance());
            SetControl(shadowDistanceSlider, v);
        }
        // Applying the value just read refreshes the control. It also sets the shortened distance
        // in the engine: 70.5 becomes 70.
        Apply(k, v);
        StoredSettings::Write(k, v);
    }
}

// Adds listeners without removing earlier ones, so a second call would handle each change twice.
// Controls that aren't assigned are skipped.
void Settings::Bind() {
    const auto slider = [this](const engine::Ref<engine::Slider>& control, std::string_view key) {
        if (engine::Slider* s = control.Get()) {
            engine::Ref<Settings> self(this);
            // The listener holds a Ref and checks it on each call, as the control may raise a
            // change when the settings object is gone. It keeps just a view of the key, whose text
            // must outlive it.
            s->onValueChanged.AddListener([self, key](float v) {
                if (Settings* settings = self.Get()) settings->Changed(key, v);
            });
        }
    };
    const auto dropdown = [this](const engine::Ref<engine::Dropdown>& control, std::string_view key) {
        if (engine::Dropdown* d = control.Get()) {
            engine::Ref<Settings> self(this);
            d->onValueChanged.AddListener([self, key](int index) {
                Settings* settings = self.Get();
                if (!settings) return;
                // The anti-aliasing list shows sample counts by index.
                const float v = key == K::AntiAliasing
                                    ? static_cast<float>(kSamples[static_cast<size_t>(index)])
                                    : static_cast<float>(index);
                settings->Changed(key, v);
            });
        }
    };
    slider(brightnessSlider, K::AmbientLight);
    slider(volumeSlider, K::Volume);
    slider(shadowDistanceSlider, K::ShadowDistance);
    slider(camMoveSpeedSlider, K::CamMoveSpeed);
    slider(camZoomSpeedSlider, K::CamZoomSpeed);
    slider(camMouseSensitivitySlider, K::CamMouseSensitivity);
    slider(camClampAngleSlider, K::CamClampAngle);
    dropdown(qualityDropdown, K::QualityLevel);
    dropdown(antiAliasingDropdown, K::AntiAliasing);
    dropdown(VsyncDropdown, K::Vsync);
    dropdown(textureQualityDropdown, K::TextureQuality);
    dropdown(shadowCascadesDropdown, K::ShadowCascades);
    dropdown(shadowProjectionDropdown, K::ShadowProjection);
    dropdown(blendWeightsDropdown, K::BlendWeights);
    dropdown(anisotropicFilteringDropdown, K::AnisotropicFiltering);
}

void Settings::SetQuality(int) {}

void Settings::openSettingsMenu() {
    // A second open would save the stopped time scale and disabled camera as the state to return
    // to, and closing would then leave the battle frozen.
    if (settingsMenuStatic && settingsMenuStatic->activeSelf()) return;
    if (!multiplayer) {
        paused_ = true;
        // Saved rather than assumed to be 1, so a battle running at double speed goes back to
        // double speed.
        timeScaleBefore_ = engine::Time::timeScale();
        engine::Time::set_timeScale(0.0f);
        Inertia* camera = Inertia::Instance;
        // A camera that was already off is noted, so that closing doesn't switch it on.
        cameraWasEnabled_ = camera && camera->enabled();
        if (camera) camera->set_enabled(false);
    }
    PlayButton();
    Show(settingsMenuStatic, true);
}

void Settings::closeSettingsMenu() {
    PlayButton();
    // In a two-player scene, or on a close with no open before it, paused_ is false and the time
    // scale and camera are left alone.
    if (paused_) {
        paused_ = false;
        engine::Time::set_timeScale(timeScaleBefore_);
        if (Inertia* camera = Inertia::Instance; camera && cameraWasEnabled_) camera->set_enabled(true);
    }
    Show(settingsMenuStatic, false);
}

// Compares addresses, not the objects referred to, so the argument must be one of these four
// members itself; a copy of the reference would hide all four panels.
void Settings::ShowPanel(const engine::Ref<engine::GameObject>& panel) {
    for (const auto* p : {&generalPanel, &musicPanel, &lightingPanel, &cameraPanel})
        Show(*p, p == &panel);
}

void Settings::GeneralPanelActive() {
    ShowPanel(generalPanel);
}
void Settings::MusicPanelActive() {
    ShowPanel(musicPanel);
}
void Settings::LightningPanelActive() {
    ShowPanel(lightingPanel);
}
void Settings::CameraPanelActive() {
    ShowPanel(cameraPanel);
}

void Settings::ButtonRestart() {
    PlayButton();
    Show(_greyLoading, true);
    engine::SceneManager::LoadScene(restartScene);
}

void Settings::ButtonBackToMap() {
    PlayButton();
    Show(_greyLoading, true);
    // Where the map scene isn't available, the button loads the restart scene instead: with the
    // default names, "Game" in place of "Map".
    const bool hasMap = engine::SceneManager::Has(mapScene);
    engine::SceneManager::LoadScene(hasMap ? mapScene : restartScene);
}

} // namespace pinfolk
