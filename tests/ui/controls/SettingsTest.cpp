/*
 * Drives the settings menu with taps and compares three places that must agree: the menu's
 * controls, the live engine and camera values, and the stored preferences. Tests that need
 * particular stored values write them before the menu starts, since that is when the store is
 * checked and applied. Other tests change a control in the running menu and expect the live value
 * and the store to follow at once. The last test covers what opening and closing the menu does to
 * the game's time scale and the battle camera.
 */
#include <optional>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "tests/game/flow/FlowFixture.h"
#include "ui/CamController.h"
#include "ui/Inertia.h"
#include "ui/Settings.h"
#include "ui/StoredSettings.h"

namespace pinfolk::test {
namespace {

using engine::PlayerPrefs;
using engine::QualitySettings;
using K = StoredSettings::Keys;

// The settings menu of the battle scene, with the store of its own of each test.
class SettingsTest : public FlowFixture {
  protected:
    // Searches inactive objects too, because the menu is closed most of the time. It looks the
    // menu up afresh on each call, so no reference is held across a scene restart; a scene without
    // a Settings object must not call it.
    static Settings& Menu() { return *engine::FindObjectOfType<Settings>(true); }
    // Taps the slider at the fraction `at` of its length from the left.
    void TapSlider(const char* name, float at) {
        engine::GameObject* go = engine::GameObject::Find(name);
        ASSERT_TRUE(go && go->activeInHierarchy()) << name;
        const auto centre = ResolveTapTarget(name);
        ASSERT_TRUE(centre);
        // The slider is taken as 380 pixels long on a screen 1280 wide and scales with the width.
        // There, a fraction of 0.25 taps (0.25 - 0.5) * 380 = -95 pixels from the centre, and 0.5
        // taps the centre itself.
        const float width = 380.0f * static_cast<float>(engine::Screen::width()) / 1280.0f;
        Play("at 0 tap " + std::to_string(centre->x + (at - 0.5f) * width) + " " + std::to_string(centre->y) +
             "\n");
    }
};

// The open panel's tab is marked (lighter, underlined) and the others are not, from the menu's opening on;
// the mark takes no taps from its tab.
TEST_F(SettingsTest, TheOpenPanelsTabIsMarked) {
    LoadGame();
    Seconds(1.0f);
    Tap("Settings button");
    const char* const tabs[] = {"General", "Music", "Lighting", "Camera"};
    // Runs a frame first so that the menu can react to the tap, then checks all four tabs, so that
    // a mark left behind on the previous tab fails as well as a missing one.
    auto marked = [&](const char* open) {
        Frames(1);
        for (const char* tab : tabs) {
            EXPECT_EQ(Active((std::string(tab) + " tab open").c_str()), std::string(tab) == open)
                << tab << " with " << open << " open";
            EXPECT_EQ(Active((std::string(tab) + " panel").c_str()), std::string(tab) == open) << tab;
        }
    };
    marked("General");
    // Lighting comes twice to show that tapping the open tab leaves it open; General at the end
    // returns to the panel the menu opened with.
    for (const char* tab : {"Lighting", "Lighting", "Music", "Camera", "General"}) {
        Tap((std::string(tab) + " tab").c_str());
        marked(tab);
    }
}

TEST_F(SettingsTest, AFreshStoreGetsEverySettingOnceAndAChangeSurvivesTheRestartAndTakesEffect) {
    LoadGame();
    for (const StoredSetting& s : StoredSettings::All())
        EXPECT_TRUE(PlayerPrefs::HasKey(s.key)) << s.key;
    // The fallback of -1 tells a missing key from a stored 0, which is a valid level.
    EXPECT_EQ(PlayerPrefs::GetInt(K::QualityLevel, -1), QualitySettings::GetQualityLevel());
    // The store holds the position in the dropdown, not the cascade count: 1, 2 and 4 cascades
    // give 0, 1 and 2 by integer division.
    EXPECT_EQ(PlayerPrefs::GetInt(K::ShadowCascades, -1), QualitySettings::shadowCascades() / 2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(K::CamMoveSpeed), CamController::movespeed);
    Seconds(1.0f);

    // Changed through the menu with the mouse: applied at once and stored.
    Tap("Settings button");
    Tap("Camera tab");
    EXPECT_TRUE(Active("Camera panel"));
    EXPECT_FALSE(Active("General panel"));
    TapSlider("Camera speed slider", 0.25f);
    // A tap lands on whole-screen positions only roughly, so the later checks use the value the
    // slider really took; the estimate is 1 + 0.25 * 99 = 25.75, give or take 2.
    const float speed = Menu().camMoveSpeedSlider->value();
    EXPECT_NEAR(speed, 1.0f + 0.25f * 99.0f, 2.0f);
    EXPECT_FLOAT_EQ(CamController::movespeed, speed);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(K::CamMoveSpeed), speed);
    Tap("Music tab");
    TapSlider("Volume slider", 0.5f);
    EXPECT_NEAR(engine::AudioListener::volume(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(K::Volume), engine::AudioListener::volume());
    Tap("General tab");
    Tap("Quality dropdown");
    Tap("Item 1: Low");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(K::QualityLevel), 1);
    // The level's own values follow in the store.
    EXPECT_EQ(PlayerPrefs::GetInt(K::ShadowCascades), QualitySettings::shadowCascades() / 2);
    EXPECT_EQ(PlayerPrefs::GetInt(K::AntiAliasing), QualitySettings::antiAliasing());
    // Kept before the restart, because the live volume is overwritten below.
    const float volume = engine::AudioListener::volume();

    // A restart of the game: the engine back at its defaults, the store kept.
    QualitySettings::Reset();
    // These differ from the stored values on purpose: static values survive a scene restart, so
    // without this the checks below would pass even if nothing were read back.
    engine::AudioListener::set_volume(1.0f);
    CamController::movespeed = 1.0f;
    Tap("Settings restart button");
    Frames(3);
    EXPECT_FLOAT_EQ(CamController::movespeed, speed);
    EXPECT_FLOAT_EQ(Menu().camMoveSpeedSlider->value(), speed);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), volume);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Menu().qualityDropdown->value(), 1);
    EXPECT_FALSE(Active("Settings menu"));
}

// Each row stores one value before the game loads, then checks both what was applied and what the
// store holds afterwards. A valid value is left alone even when the applied number differs, as
// with cascade position 2, which applies 4 cascades. An invalid one is replaced by the default:
// position 3 also ends at 4 cascades, but the store is rewritten.
TEST_F(SettingsTest, StoredValuesAreCheckedBeforeTheyApply) {
    struct Case {
        std::string_view key;
        std::optional<float> stored; // none: stored as a text
        float applied;               // what the engine, camera or control gets
        bool rewritten;              // a bad value gives way to the default in the store
    } cases[] = {
        {K::ShadowCascades, 2, 4, false},
        {K::ShadowCascades, 0, 1, false},
        {K::ShadowCascades, 3, 4, true},
        {K::ShadowProjection, 0, 0, false},
        {K::ShadowProjection, 5, 1, true},
        {K::CamClampAngle, 0, 80, true},
        {K::CamClampAngle, 45, 45, false},
        {K::CamMoveSpeed, -5, 20, true},
        {K::CamZoomSpeed, std::nullopt, 300, true},
        {K::Volume, 2, 1, true},
        {K::Volume, 0.25f, 0.25f, false},

    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.stored ? std::to_string(*c.stored) : "text"));
        PlayerPrefs::DeleteAll();
        QualitySettings::Reset();
        QualitySettings::set_shadowProjection(engine::ShadowProjection::CloseFit);
        // The setting's declared type picks the integer or float calls, both for writing here and
        // for reading back below.
        const bool whole = StoredSettings::Get(c.key).type == StoredSetting::Type::Int;
        // Text under a number's key stands for a value of the wrong type; such a row must have
        // rewritten set, because the last check reads the stored number of the other rows.
        if (!c.stored)
            PlayerPrefs::SetString(c.key, "fast");
        else if (whole)
            PlayerPrefs::SetInt(c.key, static_cast<int>(*c.stored));
        else
            PlayerPrefs::SetFloat(c.key, *c.stored);
        LoadGame();
        float applied = 0;
        if (c.key == K::ShadowCascades) {
            applied = static_cast<float>(QualitySettings::shadowCascades());
            EXPECT_EQ(Menu().shadowCascadesDropdown->value(), applied == 4 ? 2 : applied == 2 ? 1 : 0);
        } else if (c.key == K::ShadowProjection) {
            applied = static_cast<float>(static_cast<int>(QualitySettings::shadowProjection()));
        } else if (c.key == K::CamClampAngle) {
            applied = CamController::clampAngle;
        } else if (c.key == K::CamMoveSpeed) {
            applied = CamController::movespeed;
        } else if (c.key == K::CamZoomSpeed) {
            applied = CamController::zoomSpeed;
        } else if (c.key == K::Volume) {
            applied = engine::AudioListener::volume();
        }
        EXPECT_FLOAT_EQ(applied, c.applied);
        // The fallback of -99 is none of the expected values, so a key missing after the load
        // fails the check.
        const float kept = whole ? static_cast<float>(PlayerPrefs::GetInt(c.key, -99))
                                 : PlayerPrefs::GetFloat(c.key, -99.0f);
        if (c.rewritten)
            EXPECT_FLOAT_EQ(kept, StoredSettings::Get(c.key).defaultValue);
        else
            EXPECT_FLOAT_EQ(kept, *c.stored);
    }
}

TEST_F(SettingsTest, BrightnessScalesTheScenesOwnAmbientLight) {
    PlayerPrefs::SetFloat(std::string(K::AmbientLight), 0.9f); // twice the default
    LoadGame();
    // A battlefield built after the menu started sets its biome's ambient light: the brightness scales it.
    engine::RenderSettings::ambientLight = {0.3f, 0.2f, 0.1f, 1.0f};
    // The default brightness is 0.45, so 0.9 doubles the colour: 0.3 becomes 0.6.
    Frames(1);
    EXPECT_EQ(engine::RenderSettings::ambientLight, engine::Color(0.6f, 0.4f, 0.2f, 1.0f));
    // Further frames must not multiply again, which would turn 0.6 into 1.2.
    Frames(2);
    EXPECT_EQ(engine::RenderSettings::ambientLight, engine::Color(0.6f, 0.4f, 0.2f, 1.0f)) << "scaled once";
    // Back at the default the scene's own colour returns exactly, and without a frame in between:
    // the slider's change applies at once.
    Menu().brightnessSlider->set_value(0.45f);
    EXPECT_EQ(engine::RenderSettings::ambientLight, engine::Color(0.3f, 0.2f, 0.1f, 1.0f));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(K::AmbientLight), 0.45f);
}

TEST_F(SettingsTest, TheResetSwitchRenewsOnlyTheSettings) {
    PlayerPrefs::SetInt("LEVEL", 12);
    PlayerPrefs::SetInt("0_0COMPLETE", 1);
    PlayerPrefs::SetInt("CONSENT_GIVEN", 1);
    PlayerPrefs::SetFloat(std::string(K::CamMoveSpeed), 77.0f);
    PlayerPrefs::SetInt(std::string(K::QualityLevel), 0);
    // No game is loaded here; a lone component does the reset. The flag has to be set before the
    // first frame, so that it is there when the component starts.
    auto* settings = engine::GameObject::Create("Settings")->AddComponent<Settings>();
    settings->resetStoredKeys = true;
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("0_0COMPLETE"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CONSENT_GIVEN"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(K::CamMoveSpeed),
                    StoredSettings::Get(K::CamMoveSpeed).defaultValue);
    EXPECT_EQ(PlayerPrefs::GetInt(K::QualityLevel, -1), QualitySettings::GetQualityLevel());
    EXPECT_TRUE(StoredSettings::AllStored());
}

TEST_F(SettingsTest, TheOpenMenuPausesTheBattleAndClosingGivesBackWhatItFound) {
    StartPlacement();
    // This reference is valid only until the camera is destroyed near the end of the test; nothing
    // may use it after that.
    engine::Behaviour& camera = *GameController::Instance->_inertia;
    // While placing, the battle camera waits for play: closing the menu leaves it waiting.
    Tap("Settings button");
    EXPECT_TRUE(Active("Settings menu"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    Tap("Settings close button");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(camera.enabled());

    StartBattle(2);
    ASSERT_TRUE(camera.enabled());
    Tap("Settings button");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(camera.enabled());
    Tap("Settings close button");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(camera.enabled());

    // Opened over the pause panel, the menu closes onto a game still paused.
    Tap("Pause button");
    // The menu finds the time scale already at 0 and must give back that 0, not 1.
    Tap("Settings button");
    Tap("Settings close button");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(camera.enabled());
    Tap("Resume button");

    // The two-player menu stops nothing, and a scene without a battle camera is no trouble.
    Menu().multiplayer = true;
    Tap("Settings button");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(camera.enabled());
    Tap("Settings close button");
    // Back to the single-player menu, so that the next opening takes the pausing path with no
    // camera to stop.
    Menu().multiplayer = false;
    engine::Destroy(&camera);
    // Lets the destruction take effect before the menu is opened.
    Frames(1);
    Tap("Settings button");
    Tap("Settings close button");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
} // namespace pinfolk::test
