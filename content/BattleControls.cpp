/*
 * Builds the battle's settings menu, touch controls and tutorial pieces, and the arrow on the
 * first mission. The builders share one pattern: create the elements, add the script that runs
 * them, and store the elements in the script's fields or connect their clicks to its methods. The
 * settings rows come from shared helpers that place a caption and a control by row number.
 * BuildTutorial finds several buttons by name, so the unit bar, the order buttons and the play
 * button have to be built before it.
 */
#include "content/BattleControls.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "game/TutorialController.h"
#include "ui/Mobile.h"
#include "ui/Settings.h"
#include "ui/ShownWith.h"
#include "ui/StoredSettings.h"
#include "ui/UiBuilder.h"

namespace pinfolk {
namespace {

using engine::Color;
using engine::Vector2;
using ui::Call;
using ui::Place;
using K = StoredSettings::Keys;

constexpr Color kBox{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Color kControl = Color::Hex(0x2c3440);
constexpr Color kTab = Color::Hex(0x44505e);
constexpr Color kGold = Color::Hex(0xffd24a);

std::string Shown(float v, bool whole) {
    char text[32];
    // Whole-number settings are rounded to no decimals and the others show two, so 120 gives "120"
    // and 0.756 gives "0.76". A text too long for the buffer is cut off but still terminated.
    std::snprintf(text, sizeof text, whole ? "%.0f" : "%.2f", static_cast<double>(v));
    return text;
}

// A row of the panel: its caption on the left (room for "Shadow projection"), the control's box on the right.
Place RowControl(int row) {
    // Rows are 64 apart and 44 tall, counted down from the panel's top: row 0 starts at 40, row 1
    // at 104 and row 5 at 360. Row 5 ends at 404, within the 440 that the settings box leaves for
    // a panel; a seventh row would end at 468 and stick out.
    return Place::At({0.5f, 1}, {110, -40.0f - 64.0f * static_cast<float>(row)}, {380, 44}, {0.5f, 1});
}
// The vertical formula is the one of RowControl and has to change with it. The caption starts at
// -400 and is 310 wide, so it ends at -90, ten units before the control's left edge at -80.
void RowCaption(engine::Transform& panel, int row, std::string_view caption) {
    ui::Label(std::string(caption) + " caption", panel,
              Place::At({0.5f, 1}, {-400, -40.0f - 64.0f * static_cast<float>(row)}, {310, 44}, {0, 1}),
              caption, 24, engine::TextAnchor::MiddleLeft);
}

engine::Slider* SliderRow(engine::Transform& panel, int row, const std::string& name,
                          std::string_view caption, std::string_view key, bool whole) {
    RowCaption(panel, row, caption);
    // Range and start value come from the stored setting, so the slider's limits are those defined
    // for its key and are not repeated here.
    const StoredSetting& setting = StoredSettings::Get(key);
    engine::Image* back = ui::Panel(name, panel, RowControl(row), kControl);
    engine::Transform& b = back->transform();
    engine::Image* fill = ui::Panel("Fill", b, Place::Stretch({0, 0}, {1, 1}, {0, 6}), Color::Hex(0x3b6ea5));
    fill->set_raycastTarget(false);
    // The area covers the whole control, and the handle inside it is 16 wide and sticks out 2
    // units above and below, centred on the point that the slider moves.
    engine::GameObject* area = ui::Group("Handle Area", b, Place::Stretch());
    engine::Image* handle =
        ui::Panel("Handle", area->transform(), Place::Stretch({0, 0}, {0, 1}, {-8, -2}), Color::White());
    // Fill and handle take no pointer hits, so presses land on the back panel, whose object
    // carries the slider.
    handle->set_raycastTarget(false);
    engine::Text* value = ui::Label("Value", b, Place::At({1, 0.5f}, {12, 0}, {90, 44}, {0, 0.5f}), "", 22,
                                    engine::TextAnchor::MiddleLeft, kGold);
    auto* slider = back->gameObject().AddComponent<engine::Slider>();
    slider->set_fillRect(&fill->rectTransform());
    slider->set_handleRect(&handle->rectTransform());
    // The limits and the whole-number mode are set before the value, since a slider clamps and
    // rounds a value by the limits it has at that moment.
    slider->set_minValue(setting.min);
    slider->set_maxValue(setting.max);
    slider->set_wholeNumbers(whole);
    // The listener holds a Ref and not the bare pointer, so that it does nothing once the label
    // has been destroyed.
    engine::Ref<engine::Text> valueRef(value);
    slider->onValueChanged.AddListener([valueRef, whole](float v) {
        if (engine::Text* t = valueRef.Get()) t->set_text(Shown(v, whole));
    });
    slider->set_value(setting.defaultValue);
    // The label is also written directly, because a slider that already stands at the default
    // value need not report a change.
    value->set_text(Shown(setting.defaultValue, whole));
    return slider;
}

engine::Dropdown* DropdownRow(engine::Transform& panel, int row, const std::string& name,
                              std::string_view caption, const std::vector<std::string>& options) {
    RowCaption(panel, row, caption);
    engine::Image* back = ui::Panel(name, panel, RowControl(row), kControl);
    engine::Text* label = ui::Label("Label", back->transform(), Place::Stretch({0, 0}, {1, 1}, {12, 0}), "",
                                    22, engine::TextAnchor::MiddleLeft);
    auto* dropdown = back->gameObject().AddComponent<engine::Dropdown>();
    // The caption text and the options have to be in place before RefreshShownValue, which writes
    // the selected option into the caption.
    dropdown->set_captionText(label);
    dropdown->itemFontSize = 20;
    dropdown->AddOptions(options);
    dropdown->RefreshShownValue();
    return dropdown;
}

engine::GameObject* Arrow(const std::string& name, engine::Transform& parent, const Place& place,
                          std::string_view glyph) {
    engine::Text* t = ui::Label(name, parent, place, glyph, 56, engine::TextAnchor::MiddleCenter, kGold);
    // Arrows start hidden, and the object is returned so that the tutorial can switch it on at the
    // right step.
    t->gameObject().SetActive(false);
    return &t->gameObject();
}

// An arrow above the named button, as its child so that it goes with the button's page.
engine::GameObject* ArrowAbove(const char* name, std::string_view target) {
    engine::GameObject* button = engine::GameObject::Find(target);
    // With no object of that name the arrow is left out and the tutorial's field becomes null.
    // That happens to the unit arrows when the bar was built without troops.
    if (!button) return nullptr;
    return Arrow(name, button->transform(), Place::At({0.5f, 1}, {0, 40}, {80, 70}), "\u25BC");
}

} // namespace

Settings* BuildSettingsMenu(engine::Transform& hud, bool multiplayer) {
    engine::GameObject* canvas = ui::ScreenCanvas("Settings canvas", 60);
    // The script is on the canvas and not on the menu below it, so its object stays active while
    // the menu is hidden.
    auto* settings = canvas->AddComponent<Settings>();
    settings->multiplayer = multiplayer;

    engine::Image* menu = ui::Panel("Settings menu", canvas->transform(), Place::Stretch(), {0, 0, 0, 0.55f});
    settings->_settingsMenu = &menu->gameObject();
    engine::Image* box =
        ui::Panel("Settings box", menu->transform(), Place::At({0.5f, 0.5f}, {0, 0}, {940, 620}), kBox);
    engine::Transform& b = box->transform();

    // The four panels get the same rectangle, 20 in from the sides and 90 from top and bottom, so
    // they lie on top of each other and are meant to be open one at a time. The 90 leaves room for
    // the tabs above and the buttons below.
    const auto panel = [&](const char* name) {
        return ui::Group(name, b, Place::Stretch({0, 0}, {1, 1}, {20, 90}));
    };
    engine::GameObject* general = panel("General panel");
    engine::GameObject* music = panel("Music panel");
    engine::GameObject* lighting = panel("Lighting panel");
    engine::GameObject* camera = panel("Camera panel");
    settings->generalPanel = general;
    settings->musicPanel = music;
    settings->lightingPanel = lighting;
    settings->cameraPanel = camera;

    struct Tab {
        const char* name;
        const char* caption;
        void (Settings::*open)();
    };
    const Tab tabs[] = {{"General tab", "General", &Settings::GeneralPanelActive},
                        {"Music tab", "Music", &Settings::MusicPanelActive},
                        {"Lighting tab", "Lighting", &Settings::LightningPanelActive},
                        {"Camera tab", "Camera", &Settings::CameraPanelActive}};
    // Parallel to tabs: the page at i is the one that the method in tabs[i] opens. The loop pairs
    // them by index, so both lists need the same order and length.
    engine::GameObject* const pages[] = {general, music, lighting, camera};
    for (int i = 0; i < 4; ++i) {
        // The tabs are centred at -330, -110, 110 and 330. At a width of 200 this leaves gaps of
        // 20 and a total of 860 inside the 940 box.
        engine::Button* tab = ui::TextButton(
            tabs[i].name, b,
            Place::At({0.5f, 1}, {-330.0f + 220.0f * static_cast<float>(i), -20}, {200, 52}, {0.5f, 1}),
            tabs[i].caption, Call(settings, tabs[i].open), kTab);
        // The open panel's tab is lighter and underlined.
        engine::Image* open = ui::Panel(std::string(tabs[i].name) + " open", tab->transform(),
                                        Place::Stretch(), {1, 1, 1, 0.22f});
        open->set_raycastTarget(false);
        engine::Image* line =
            ui::Panel("Underline", open->transform(), Place::At({0.5f, 0}, {0, 0}, {200, 5}, {0.5f, 0}),
                      Color::Hex(0xffd23f));
        line->set_raycastTarget(false);
        // The script is on the tab itself, so it keeps running while the highlight it refers to is
        // hidden.
        auto* mark = tab->gameObject().AddComponent<ShownWith>();
        mark->page = pages[i];
        mark->mark = &open->gameObject();
    }

    engine::Transform& g = general->transform();
    // The names come from the engine's own list, so a position in the dropdown is also the number
    // of the quality level.
    std::vector<std::string> levels = engine::QualitySettings::names();
    settings->qualityDropdown = DropdownRow(g, 0, "Quality dropdown", "Quality", levels);
    settings->antiAliasingDropdown =
        DropdownRow(g, 1, "Anti-aliasing dropdown", "Anti-aliasing", Settings::AntiAliasingOptions());
    settings->VsyncDropdown = DropdownRow(g, 2, "Vsync dropdown", "Vertical sync", Settings::VsyncOptions());
    settings->textureQualityDropdown =
        DropdownRow(g, 3, "Texture quality dropdown", "Textures", Settings::TextureQualityOptions());
    settings->blendWeightsDropdown =
        DropdownRow(g, 4, "Blend weights dropdown", "Blend weights", Settings::BlendWeightOptions());
    settings->anisotropicFilteringDropdown =
        DropdownRow(g, 5, "Anisotropic filtering dropdown", "Filtering", Settings::AnisotropicOptions());

    settings->volumeSlider = SliderRow(music->transform(), 0, "Volume slider", "Volume", K::Volume, false);

    engine::Transform& l = lighting->transform();
    settings->brightnessSlider = SliderRow(l, 0, "Brightness slider", "Brightness", K::AmbientLight, false);
    // Shadow distance and, further down, the pitch limit move in whole steps; the other sliders
    // are continuous.
    settings->shadowDistanceSlider =
        SliderRow(l, 1, "Shadow distance slider", "Shadow distance", K::ShadowDistance, true);
    settings->shadowCascadesDropdown =
        DropdownRow(l, 2, "Shadow cascades dropdown", "Shadow cascades", Settings::ShadowCascadeOptions());
    settings->shadowProjectionDropdown = DropdownRow(l, 3, "Shadow projection dropdown", "Shadow projection",
                                                     Settings::ShadowProjectionOptions());

    // Row numbers start again at 0 in each panel and must be unique within it, or two controls
    // would cover each other.
    engine::Transform& c = camera->transform();
    settings->camMoveSpeedSlider =
        SliderRow(c, 0, "Camera speed slider", "Camera speed", K::CamMoveSpeed, false);
    settings->camZoomSpeedSlider = SliderRow(c, 1, "Zoom speed slider", "Zoom speed", K::CamZoomSpeed, false);
    settings->camMouseSensitivitySlider =
        SliderRow(c, 2, "Look sensitivity slider", "Look sensitivity", K::CamMouseSensitivity, false);
    settings->camClampAngleSlider =
        SliderRow(c, 3, "Pitch limit slider", "Pitch limit", K::CamClampAngle, true);

    // The three buttons reach from 20 to 80 above the box's lower edge and so stay below the
    // panels, which begin at 90.
    ui::TextButton("Settings restart button", b, Place::At({0.5f, 0}, {-250, 20}, {220, 60}, {0.5f, 0}),
                   "Restart", Call(settings, &Settings::ButtonRestart), Color::Hex(0xb03a2e));
    ui::TextButton("Settings map button", b, Place::At({0.5f, 0}, {0, 20}, {220, 60}, {0.5f, 0}),
                   "Back to map", Call(settings, &Settings::ButtonBackToMap), kTab);
    ui::TextButton("Settings close button", b, Place::At({0.5f, 0}, {250, 20}, {220, 60}, {0.5f, 0}), "Close",
                   Call(settings, &Settings::closeSettingsMenu), Color::Hex(0x3f9b3f));

    // The cover is a child of the canvas and not of the menu, so it can be shown while the menu is
    // closed. It is fully opaque and hides the battle behind it.
    engine::Image* grey =
        ui::Panel("Grey loading", canvas->transform(), Place::Stretch(), {0.4f, 0.4f, 0.4f, 1});
    settings->_greyLoading = &grey->gameObject();

    // Beside the pause button, on the HUD in every phase of the battle.
    ui::TextButton("Settings button", hud, Place::At({1, 1}, {-160, -20}, {130, 64}, {1, 1}), "Settings",
                   Call(settings, &Settings::openSettingsMenu), kTab);
    return settings;
}

Mobile* BuildTouchControls(engine::Transform& hud) {
    // The script gets an object of its own outside the HUD, so hiding the HUD does not switch it
    // off. Its name and those of the panel and the two buttons come from constants of Mobile,
    // which keeps both sides in step.
    auto* mobile = engine::GameObject::Create(std::string(Mobile::kObjectName))->AddComponent<Mobile>();
    // Right of the side column, below the castle bars and the unit counts.
    engine::GameObject* panel = ui::Group(std::string(Mobile::kButtonsPanel), hud,
                                          Place::At({0, 1}, {190, -150}, {320, 160}, {0, 1}));
    engine::Transform& p = panel->transform();
    struct Pan {
        const char* name;
        const char* direction;
        const char* glyph;
        Vector2 at;
    };
    // The buttons form a cross around (80, 80), each 52 away from the centre. With a size of 50
    // neighbouring arms do not overlap: the left one spans 3 to 53 and the upper one starts at 55.
    // Positions count from the panel's lower left corner, so up has the larger y.
    const Pan pans[] = {{"Pan up button", "up", "\u25B2", {80, 132}},
                        {"Pan down button", "down", "\u25BC", {80, 28}},
                        {"Pan left button", "left", "\u25C0", {28, 80}},
                        {"Pan right button", "right", "\u25B6", {132, 80}}};
    for (const Pan& pan : pans) {
        engine::Image* face =
            ui::Panel(pan.name, p, Place::At({0, 0}, pan.at, {50, 50}), {0.27f, 0.31f, 0.37f, 0.85f});
        ui::Label("Text", face->transform(), Place::Stretch(), pan.glyph, 26);
        auto* button = face->gameObject().AddComponent<PanButton>();
        button->controls = mobile;
        // The direction is passed as a word, so its spelling here has to be one that the pan code
        // knows; the glyph is only for show.
        button->direction = pan.direction;
    }
    // The button is white, so its text is turned black. This and the next button rely on
    // TextButton giving the button a Text child.
    ui::TextButton(std::string(Mobile::kDeployButton), p, Place::At({0, 0}, {250, 112}, {140, 44}), "Deploy",
                   Call(mobile, &Mobile::toggleDeployMode), Color::White())
        ->GetComponentInChildren<engine::Text>()
        ->set_color(Color::Black());
    ui::TextButton(std::string(Mobile::kSwitchButton), p, Place::At({0, 0}, {250, 52}, {140, 44}),
                   "Select units", Call(mobile, &Mobile::switchSelectionMode), kTab)
        ->GetComponentInChildren<engine::Text>()
        ->set_fontSize(18);
    return mobile;
}

void BuildTutorial(engine::Transform& hud, engine::GameObject* gameUI, engine::Behaviour* battleCamera) {
    auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
    // Right of the deploy button, above the grid.
    engine::Image* panel =
        ui::Panel("Tutorial text panel", hud, Place::At({0.5f, 0.5f}, {110, 150}, {440, 80}),
                  {0.05f, 0.06f, 0.08f, 0.8f});
    // The text panel takes no pointer hits, so the player can still reach the battlefield through
    // it.
    panel->set_raycastTarget(false);
    panel->gameObject().SetActive(false);
    tutorial->_tutorialTextPanel = &panel->gameObject();
    tutorial->_tutorialText = ui::Label("Tutorial text", panel->transform(), Place::Stretch(), "", 40,
                                        engine::TextAnchor::MiddleCenter, kGold);
    tutorial->_arrowSwipeR = Arrow("Arrow swipe right", hud, Place::At({0.5f, 0.5f}, {0, 60}, {300, 80}),
                                   "\u25C0\u2500\u2500\u2500");
    tutorial->_arrowSwipeL = Arrow("Arrow swipe left", hud, Place::At({0.5f, 0.5f}, {0, 60}, {300, 80}),
                                   "\u2500\u2500\u2500\u25B6");
    // Both castle icons hang on one full-size group, so the tutorial shows or hides them with a
    // single switch.
    engine::GameObject* icons = ui::Group("Castle icons", hud, Place::Stretch());
    ui::Label("Player castle icon", icons->transform(), Place::At({0, 0.5f}, {150, 60}, {120, 60}), "\u2691",
              48, engine::TextAnchor::MiddleCenter, Color::Hex(0x3a7bd5));
    ui::Label("Enemy castle icon", icons->transform(), Place::At({1, 0.5f}, {-150, 60}, {120, 60}), "\u2691",
              48, engine::TextAnchor::MiddleCenter, Color::Hex(0xd53a3a));
    icons->SetActive(false);
    tutorial->_castleIcons = icons;
    // The names are those that UnitButton makes from the catalogue index, so the gold miner has to
    // be the first troop of the list and the soldier the second. In another order the arrows would
    // point at the wrong buttons.
    tutorial->_arrowGoldMiner = ArrowAbove("Arrow gold miner", "Unit button 0");
    tutorial->_arrowSoldier = ArrowAbove("Arrow soldier", "Unit button 1");
    tutorial->_arrowAttack = ArrowAbove("Arrow attack", "Attack button");
    tutorial->_arrowPlay = ArrowAbove("Arrow play", "Play button");
    tutorial->_gameUI = gameUI;
    // This is the holder made by BuildOrderButtons, found by name, so it also has to exist by now.
    tutorial->_unitActions = engine::GameObject::Find("Unit actions");
    tutorial->_battleCamera = battleCamera;
}

void BuildFirstMissionArrow(engine::GameObject& firstMission) {
    engine::Text* arrow = ui::Label("Tutorial arrow first mission", firstMission.transform(),
                                    Place::At({0.5f, 1}, {0, 70}, {140, 120}), "\u25BC", 100,
                                    engine::TextAnchor::MiddleCenter, kGold);
    // The arrow is not hidden as those made by Arrow are, because its script is on the arrow
    // itself and would not run on an inactive object.
    arrow->gameObject().AddComponent<TutorialArrowFirstMission>();
}

} // namespace pinfolk
