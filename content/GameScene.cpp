/*
 * Builds the battle scene in code: light and fog, the camera, the controllers, then the screen
 * canvas with its panels. BuildGameScene drives it and passes a Scene of raw pointers to the panel
 * builders, which store their widgets in the GameUI and bind the buttons to the GameController and
 * the Manager. Those objects therefore have to exist before the builders run. Several panels that
 * are needed later are built now and hidden. The builder is registered through RegisterScene, so
 * that the game's globals are reset before each build.
 */
#include "content/GameScene.h"

#include <string>

#include "battle/GoldResource.h"
#include "content/ArmyColours.h"
#include "content/ArmyUi.h"
#include "content/BattleControls.h"
#include "content/BattleCosmetics.h"
#include "content/Battlefield.h"
#include "content/GameGlobals.h"
#include "content/GameSoundsTemplate.h"
#include "content/ModePanels.h"
#include "content/Scenery.h"
#include "content/ServiceScreens.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "game/BattleScreenNames.h"
#include "game/GameController.h"
#include "game/GameUI.h"
#include "game/Manager.h"
#include "game/VictoryStars.h"
#include "ui/CameraAspect.h"
#include "ui/CreateMusic.h"
#include "ui/GameQuitDialog.h"
#include "ui/HUDFPS.h"
#include "ui/HideAfterSeconds.h"
#include "ui/Inertia.h"
#include "ui/MinimapView.h"
#include "ui/Mobile.h"
#include "ui/MoveCamera.h"
#include "ui/NotificationUI.h"
#include "ui/ShownWith.h"
#include "ui/UiBuilder.h"

namespace pinfolk {
namespace {

using engine::Color;
using engine::Vector2;
using ui::Call;
using ui::Hidden;
using ui::Place;

constexpr Color kPanel{0.08f, 0.1f, 0.14f, 0.82f};
constexpr Color kGold = Color::Hex(0xffd24a);
constexpr Color kGo = Color::Hex(0x3f9b3f);
constexpr Color kStop = Color::Hex(0xb03a2e);
// Behind thin texts that stand on the field, so that sand, snow and props do not swallow them.
constexpr Color kBacking{0.05f, 0.06f, 0.09f, 0.55f};

// A dark plate to lie behind a text. It is no raycast target, so taps on it go on to whatever is
// underneath.
engine::Image* Backing(std::string name, engine::Transform& parent, const Place& place) {
    engine::Image* backing = ui::Panel(std::move(name), parent, place, kBacking);
    backing->set_raycastTarget(false);
    return backing;
}

void BuildWorld() {
    // Render settings are static, not part of a scene object, so they are set anew at each build.
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = Color::Hex(0xbcd2e8);
    // Linear fog grows evenly between these distances: none up to 120, half at 270, full from 420
    // on.
    engine::RenderSettings::fogStartDistance = 120.0f;
    engine::RenderSettings::fogEndDistance = 420.0f;
    engine::RenderSettings::ambientLight = {0.42f, 0.45f, 0.5f, 1.0f};

    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform().set_localEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.1f;
    // The fill's yaw of 150 is half a turn from the sun's -30, so this weak, bluish light reaches
    // the sides that the sun leaves dark.
    engine::GameObject* fill = engine::GameObject::Create("Fill Light");
    fill->transform().set_localEulerAngles({20.0f, 150.0f, 0.0f});
    auto* fillLight = fill->AddComponent<engine::Light>();
    fillLight->intensity = 0.35f;
    fillLight->color = {0.75f, 0.82f, 1.0f, 1.0f};
}

// What the panel builders share. It lives on the stack of BuildGameScene, so a callback may keep
// the pointers in it but not a reference to the Scene itself. The flow, the manager and the hud
// are filled in that order, and each is null until its component has been added.
struct Scene {
    GameController* flow = nullptr;
    Manager* manager = nullptr;
    GameUI* hud = nullptr;
};

// The controls for setting up the army before the battle. Needs s.flow and s.hud; the group stored
// in _gameUI is later handed to BuildTutorial, so this has to run before it.
void BuildPlacementPanel(Scene& s, engine::Transform& canvas) {
    engine::GameObject* placement = ui::Group("Game UI", canvas, Place::Stretch());
    s.hud->_gameUI = placement;
    engine::Transform& p = placement->transform();

    // The arguments are anchor, offset, size and pivot: the box's top left corner sits 20 right of
    // and 20 below that of the canvas. The caption takes the left 45 percent of the box, the
    // amount the rest.
    engine::Image* goldBox =
        ui::Panel("Gold box", p, Place::At({0, 1}, {20, -20}, {220, 56}, {0, 1}), kPanel);
    ui::Label("Gold caption", goldBox->transform(), Place::Stretch({0, 0}, {0.45f, 1}), "Gold", 24,
              engine::TextAnchor::MiddleCenter, kGold);
    s.hud->_goldText = ui::Label("gold text", goldBox->transform(), Place::Stretch({0.45f, 0}, {1, 1}), "0",
                                 28, engine::TextAnchor::MiddleLeft, kGold);

    ui::TextButton("Play button", p, Place::At({1, 0}, {-20, 200}, {200, 80}, {1, 0}), "PLAY",
                   Call(s.flow, &GameController::OnBattlePlay), kGo);
    // Both buttons hang by their lower right corner. Play covers 20 to 220 from the right edge and
    // Clear 230 to 380, which leaves a gap of 10; widening Play means moving Clear.
    ui::TextButton("Clear button", p, Place::At({1, 0}, {-230, 200}, {150, 80}, {1, 0}), "Clear",
                   Call(s.flow, &GameController::ClearPlayerCharacters), kStop);

    BuildArmyUi(p);
    // On the right, between the minimap and the play button.
    BuildMoreAppsButton(p, Place::At({1, 1}, {-20, -260}, {110, 110}, {1, 1}));
}

// Only the pause button and the health slider belong to the battle group. The healing tutorial,
// the premium and mode groups and the pause panel hang on the canvas, so hiding the battle group
// does not hide them.
void BuildBattlePanels(Scene& s, engine::Transform& canvas) {
    engine::GameObject* battle = ui::Group("Battle UI", canvas, Place::Stretch());
    s.hud->_battleUI = battle;
    ui::TextButton("Pause button", battle->transform(), Place::At({1, 1}, {-20, -20}, {130, 64}, {1, 1}),
                   "Pause", Call(s.flow, &GameController::OnButtonPause));
    // The healing charge; its power-up fills it and lights the glow.
    engine::GameObject* health =
        ui::Group("Health slider", battle->transform(), Place::At({0.5f, 0}, {0, 24}, {360, 22}, {0.5f, 0}));
    engine::Image* fillImage = ui::Panel("Fill", health->transform(), Place::Stretch(), Color::Hex(0x4ad36a));
    auto* slider = health->AddComponent<engine::Slider>();
    // The slider is only a gauge: it is not interactable, so a drag cannot change the charge. It
    // shows its value through the rectangle of the fill image.
    slider->set_interactable(false);
    slider->set_fillRect(&fillImage->rectTransform());
    s.hud->HealthSlider = slider;
    // The negative inset lets the glow stand out by 6 beyond the bar's edges.
    s.hud->HealthBarGlow = Hidden(&ui::Panel("Health bar glow", health->transform(),
                                             Place::Stretch({0, 0}, {1, 1}, {-6, -6}), {0.5f, 1, 0.6f, 0.35f})
                                       ->gameObject());
    s.hud->_healingTutorial =
        Hidden(&ui::Label("Healing tutorial", canvas, Place::At({0.5f, 0.5f}, {0, 200}, {700, 50}),
                          "Tap the battlefield to heal your units", 28)
                    ->gameObject());

    s.hud->_premiumButtons =
        ui::Group("Premium buttons", canvas, Place::At({1, 0.5f}, {-20, 0}, {140, 300}, {1, 0.5f}));
    s.hud->_premiumButtons2 =
        ui::Group("Premium buttons 2", canvas, Place::At({0, 0.5f}, {20, 0}, {140, 300}, {0, 0.5f}));
    // Full-screen groups with nothing in them yet, hidden from the start. Their fields are set by
    // the time BuildModePanels receives the hud.
    s.hud->_sniperUI = Hidden(ui::Group("Sniper UI", canvas, Place::Stretch()));
    s.hud->_rocketUI = Hidden(ui::Group("Rocket UI", canvas, Place::Stretch()));
    s.hud->_joystickUI = Hidden(ui::Group("Joystick UI", canvas, Place::Stretch()));

    // Covers the whole canvas and, unlike the backings, is not taken out of raycasts, so that taps
    // do not reach the battle controls behind it while it shows.
    engine::Image* pause = ui::Panel("Pause UI", canvas, Place::Stretch(), {0, 0, 0, 0.55f});
    s.hud->_pauseUI = Hidden(&pause->gameObject());
    ui::Label("Paused", pause->transform(), Place::At({0.5f, 0.5f}, {0, 120}, {600, 80}), "PAUSED", 56);
    ui::TextButton("Resume button", pause->transform(), Place::At({0.5f, 0.5f}, {0, 10}, {280, 80}), "Resume",
                   Call(s.flow, &GameController::OnButtonResume), kGo);
    ui::TextButton("Restart button", pause->transform(), Place::At({0.5f, 0.5f}, {0, -90}, {280, 80}),
                   "Restart", Call(s.flow, &GameController::OnRestart), kStop);
}

// Victory and defeat are two panels with one handler: both Continue buttons call OnButtonContinue
// and pass nothing along, so a button does not tell the controller which result was shown.
void BuildResultPanels(Scene& s, engine::Transform& canvas) {
    engine::Image* won = ui::Panel(std::string(BattleScreenNames::VictoryPanel), canvas, Place::Stretch(),
                                   {0.05f, 0.08f, 0.02f, 0.7f});
    s.hud->_victoryUI = &won->gameObject();
    ui::Label("Victory title", won->transform(), Place::At({0.5f, 0.5f}, {0, 150}, {800, 100}), "VICTORY!",
              72, engine::TextAnchor::MiddleCenter, kGold);
    // The stars are added from left to right, at -110, 0 and 110 from the centre, so the index in
    // _stars follows the order on the screen.
    auto* stars = won->gameObject().AddComponent<VictoryStars>();
    for (int i = 0; i < 3; ++i)
        stars->_stars.emplace_back(&ui::Label("Star " + std::to_string(i + 1), won->transform(),
                                              Place::At({0.5f, 0.5f}, {-110.0f + 110.0f * i, 40}, {100, 100}),
                                              "\u2605", 88, engine::TextAnchor::MiddleCenter, kGold)
                                        ->gameObject());
    ui::TextButton("Victory continue button", won->transform(), Place::At({0.5f, 0.5f}, {0, -100}, {300, 80}),
                   "Continue", Call(s.flow, &GameController::OnButtonContinue), kGo);

    engine::Image* lost = ui::Panel(std::string(BattleScreenNames::GameOverPanel), canvas, Place::Stretch(),
                                    {0.12f, 0.02f, 0.02f, 0.7f});
    s.hud->_youLostUI = &lost->gameObject();
    ui::Label("Defeat title", lost->transform(), Place::At({0.5f, 0.5f}, {0, 120}, {800, 100}), "DEFEAT", 72,
              engine::TextAnchor::MiddleCenter, Color::Hex(0xff6a5a));
    ui::TextButton("Defeat continue button", lost->transform(), Place::At({0.5f, 0.5f}, {0, -60}, {300, 80}),
                   "Continue", Call(s.flow, &GameController::OnButtonContinue), kStop);
}

// The campaign's battle panel: castle strength, unit counts, the mission, surrender.
void BuildGamePanel(Scene& s, engine::Transform& canvas) {
    // No pointers to the bars, the count and the toggles are stored here. They carry names from
    // BattleScreenNames instead, by which they can be found, so keep the constants rather than
    // writing literals.
    engine::GameObject* game = ui::Group(std::string(BattleScreenNames::GamePanel), canvas, Place::Stretch());
    engine::Transform& g = game->transform();
    // The bars stand below the gold balance's row: in a narrow window they reach under it.
    const auto castleBar = [&g](const std::string& side, float x, const Color& colour) {
        engine::Image* back =
            ui::Panel(side + " castle strength back", g, Place::At({0.5f, 1}, {x, -88}, {240, 20}, {0.5f, 1}),
                      {0, 0, 0, 0.55f});
        // Any side other than "Player" gets the enemy's names, so a further side would need a case
        // of its own here and for the text below.
        engine::Image* bar = ui::Panel(std::string(side == "Player" ? BattleScreenNames::PlayerCastleBar
                                                                    : BattleScreenNames::EnemyCastleBar),
                                       back->transform(), Place::Stretch(), colour);
        // A filled image is cut off by its fill amount instead of being resized, so the bar can
        // stay stretched over its back.
        bar->set_type(engine::Image::Type::Filled);
        bar->set_fillMethod(engine::Image::FillMethod::Horizontal);
        ui::Label(std::string(side == "Player" ? BattleScreenNames::PlayerCastleText
                                               : BattleScreenNames::EnemyCastleText),
                  back->transform(), Place::Stretch(), "0", 16);
    };
    // Each bar is 240 wide and hangs by its top centre: the player's spans -255 to -15 from the
    // middle, the enemy's 15 to 255. Both end 108 below the top edge, and the unit count starts at
    // 114.
    castleBar("Player", -135, Color::Hex(0x3a7bd5));
    castleBar("Enemy", 135, Color::Hex(0xd53a3a));
    engine::GameObject* count = &Backing(std::string(BattleScreenNames::UnitCountLabel), g,
                                         Place::At({0.5f, 1}, {0, -114}, {560, 28}, {0.5f, 1}))
                                     ->gameObject();
    ui::Label("Text", count->transform(), Place::Stretch(), "", 18);

    // The column stands on the bottom edge, above the unit bar and the order buttons, so that a short window
    // (a very wide one) does not push it down onto them.
    const Vector2 size{150, 44};
    // The pivot {0, 0.5f} makes y the middle of a button. Buttons are 44 high and the rows 50
    // apart, which leaves 6 between them; the lowest row, at 300, reaches down to 278.
    const auto sideButton = [&](const char* name, float y, const char* caption, void (Manager::*method)()) {
        ui::TextButton(name, g, Place::At({0, 0}, {20, y}, size, {0, 0.5f}), caption, Call(s.manager, method),
                       Color::Hex(0x44505e));
    };
    // The two toggles' own labels only say "+" or "-"; what they toggle is written beside them.
    const auto toggle = [&](const char* name, float y, const char* caption, const char* what,
                            void (Manager::*method)()) {
        ui::TextButton(name, g, Place::At({0, 0}, {20, y}, {44, 44}, {0, 0.5f}), caption,
                       Call(s.manager, method), Color::Hex(0x44505e));
        // The toggle ends at x 64 and its plate runs from 66 to 170, which is also where the 150
        // wide buttons below end. The plate is made before the label so that it lies behind the
        // text.
        Backing(std::string(name) + " caption backing", g, Place::At({0, 0}, {66, y}, {104, 40}, {0, 0.5f}));
        ui::Label(std::string(name) + " caption", g, Place::At({0, 0}, {72, y}, {100, 44}, {0, 0.5f}), what,
                  20, engine::TextAnchor::MiddleLeft);
    };
    // data() hands over a bare pointer without the length, so these names have to be views of
    // whole, null-terminated literals. The minimap's "+" agrees with the map being hidden at the
    // start, further down.
    toggle(BattleScreenNames::ShowHideUnits.data(), 450, "-", "Units", &Manager::showHideUnits);
    toggle(BattleScreenNames::ShowHideMinimap.data(), 400, "+", "Minimap", &Manager::showHideMinimap);
    sideButton("Mission button", 350, "Mission", &Manager::openMissionPanel);
    sideButton("Surrender button", 300, "Surrender", &Manager::surrender);

    // A child of the canvas, not of the game panel, so hiding the game panel leaves the mission as
    // it is.
    engine::Image* mission = ui::Panel(std::string(BattleScreenNames::Mission), canvas,
                                       Place::At({0.5f, 0.5f}, {0, 60}, {620, 220}), kPanel);
    ui::Label(std::string(BattleScreenNames::MissionText), mission->transform(),
              Place::Stretch({0, 0.3f}, {1, 1}, {20, 10}), "", 28);
    // The callback keeps a Ref and checks it at the click, so a press after the panel is gone does
    // nothing instead of following a dead pointer.
    engine::Ref<engine::GameObject> missionRef(&mission->gameObject());
    ui::TextButton("Mission close button", mission->transform(), Place::At({0.5f, 0}, {0, 40}, {200, 56}),
                   "OK", [missionRef] {
                       if (engine::GameObject* m = missionRef.Get()) m->SetActive(false);
                   });

    // The field seen from above: 400 by 120 world units in 240 by 72 pixels.
    engine::Image* minimap =
        ui::Panel("Minimap", canvas, Place::At({1, 1}, {-20, -150}, {240, 72}, {1, 1}), Color::White());
    // Both directions use 0.6 pixels per world unit (240 / 400 and 72 / 120), so the map is not
    // distorted; a new size should keep that ratio. Taps pass through the map to what lies below.
    minimap->set_raycastTarget(false);
    minimap->gameObject().AddComponent<MinimapView>();
    // The toggle above calls the manager, so it is the manager and not the hud that gets the map.
    s.manager->Minimap = Hidden(&minimap->gameObject());
}

// The component goes on the owner and not on the window, so hiding the window does not make it
// inactive. The window has a canvas of its own, apart from the battle's panels, and its dimmed
// background fills that canvas.
void BuildNotification(engine::GameObject* owner) {
    engine::GameObject* canvas = ui::ScreenCanvas("Notification canvas", 100);
    auto* notification = owner->AddComponent<NotificationUI>();
    engine::Image* window =
        ui::Panel("Notification window", canvas->transform(), Place::Stretch(), {0, 0, 0, 0.5f});
    engine::Image* box = ui::Panel("Notification box", window->transform(),
                                   Place::At({0.5f, 0.5f}, {0, 0}, {620, 260}), {0.93f, 0.93f, 0.93f, 1});
    notification->_window = &window->gameObject();
    notification->_text =
        ui::Label("Notification text", box->transform(), Place::Stretch({0, 0.35f}, {1, 1}, {20, 10}), "", 28,
                  engine::TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.1f, 1});
    ui::TextButton("Notification OK button", box->transform(), Place::At({0.5f, 0}, {0, 56}, {220, 70}), "OK",
                   Call(notification, &NotificationUI::OnButtonOk), kGo);
}

// Three black covers. The temporary one and the start panel are no raycast targets, so taps go
// through them while they show; the overlay starts hidden and is left as a raycast target.
void BuildCovers(Scene& s, engine::Transform& canvas) {
    engine::Image* temp = ui::Panel("Black loading temp", canvas, Place::Stretch(), Color::Black());
    temp->set_raycastTarget(false);
    temp->gameObject().AddComponent<HideAfterSeconds>()->seconds = 0.4f;
    s.hud->_blackLoadingTemp = &temp->gameObject();
    engine::Image* overlay = ui::Panel("Black loading overlay", canvas, Place::Stretch(), Color::Black());
    s.hud->_blackLoadingOverlay = Hidden(&overlay->gameObject());

    engine::Image* start =
        ui::Panel(std::string(BattleScreenNames::StartPanel), canvas, Place::Stretch(), Color::Black());
    start->set_raycastTarget(false);
    ui::Label("Loading", start->transform(), Place::Stretch(), "Pinfolk", 48);
}

} // namespace

// The order matters: the flow and the manager come before the canvas, whose buttons bind to them;
// the hud comes before the panels, which fill its fields; and the placement panel comes before the
// tutorial, which is given its group.
void BuildGameScene() {
    BuildWorld();

    // May be null. The scene is then still built: the flow's pans and the hud's camera stay unset,
    // and the mode panels get a null transform.
    engine::GameObject* cameraRig = BuildBattleCamera();

    Scene s;
    engine::GameObject* flowObject = engine::GameObject::Create("GameController");
    s.flow = flowObject->AddComponent<GameController>();
    // Starts after the controller (which sets the added-features flag) and before the manager, whose
    // background then dresses itself for the biome chosen.
    BuildBattleTerrain();
    engine::GameObject* managerObject = engine::GameObject::Create("Manager");
    s.manager = managerObject->AddComponent<Manager>();
    s.manager->fadespeed = 2.0f;
    engine::GameObject::Create("GameQuitDialog")->AddComponent<GameQuitDialog>();
    BuildGameSounds();
    AddMaterialsSettings(*engine::GameObject::Create("MaterialsSettings"));
    // Gold for the player's miners, between the placement grid and the middle of the field.
    engine::GameObject* goldField = engine::GameObject::Create("Gold field");
    // The height comes from the battlefield's own constant, so the gold follows the ground when
    // that is changed.
    goldField->transform().set_position({-55.0f, battlefield::kGroundHeight, 0.0f});
    goldField->AddComponent<GoldField>();
    AddBattleCosmetics();
    engine::GameObject::Create("CreateMusic")->AddComponent<CreateMusic>();

    if (cameraRig) {
        // With true the search includes inactive children. Either component may still be missing,
        // hence the checks before they are switched off.
        s.flow->_inertia = cameraRig->GetComponentInChildren<Inertia>(true);
        s.flow->_moveCamera = cameraRig->GetComponentInChildren<MoveCamera>(true);
        // The pan waits for play.
        if (auto* inertia = s.flow->_inertia.Get()) inertia->set_enabled(false);
        if (auto* move = s.flow->_moveCamera.Get()) move->set_enabled(false);
    }
    // The controller gets the address and not a copy, so a start position that is set after this
    // line still reaches it.
    s.flow->_cameraStartPos = &CameraAspect::CameraStartPos;
    // Both mode objects exist from the start but inactive, so that components on them do not run
    // until they are switched on.
    s.flow->_sniperMode = Hidden(engine::GameObject::Create("SniperMode"));
    s.flow->_rocketMode = Hidden(engine::GameObject::Create("RocketMode"));

    engine::GameObject* canvasObject = ui::ScreenCanvas("Canvas", 0);
    // The hud sits on the canvas object itself, not on one of the panels, so it stays active while
    // panels are shown and hidden.
    s.hud = canvasObject->AddComponent<GameUI>();
    s.hud->_canvasUI = canvasObject;
    if (cameraRig) s.hud->_mainCamera = cameraRig;
    engine::Transform& canvas = canvasObject->transform();

    BuildGamePanel(s, canvas);
    BuildPlacementPanel(s, canvas);
    BuildBattlePanels(s, canvas);
    engine::Camera* mainCamera =
        cameraRig ? cameraRig->GetComponentInChildren<engine::Camera>(true) : nullptr;
    BuildModePanels(*s.flow, *s.hud, mainCamera ? &mainCamera->transform() : nullptr);
    // The level plate is 220 wide and centred, so it ends 110 right of the middle; the plate for
    // "NEW" starts at 114. Both are created before their texts, so that the texts come out on top.
    engine::Image* levelBacking =
        Backing("Level backing", canvas, Place::At({0.5f, 1}, {0, -10}, {220, 48}, {0.5f, 1}));
    engine::Image* newBacking =
        Backing("New features backing", canvas, Place::At({0.5f, 1}, {114, -12}, {70, 34}, {0, 1}));
    s.hud->_levelText =
        ui::Label("Level text", canvas, Place::At({0.5f, 1}, {0, -12}, {300, 44}, {0.5f, 1}), "", 30);
    s.hud->NewFeaturesImg =
        Hidden(&ui::Label("New features", canvas, Place::At({0.5f, 1}, {120, -14}, {80, 30}, {0, 1}), "NEW",
                          22, engine::TextAnchor::MiddleLeft, kGold)
                    ->gameObject());
    // Each backing shows while its text does.
    for (auto [backing, text] : {std::pair{levelBacking, &s.hud->_levelText->gameObject()},
                                 std::pair{newBacking, s.hud->NewFeaturesImg.Get()}}) {
        // The component goes on the canvas and not on the backing: on the backing it would become
        // inactive together with it and could not show it again.
        auto* with = canvas.gameObject().AddComponent<ShownWith>();
        with->page = text;
        with->mark = &backing->gameObject();
    }
    // The frame rate, which the wizards' summoning also reads.
    ui::Label("HUDFPS", canvas, Place::At({1, 0}, {-6, 4}, {120, 22}, {1, 0}), "", 14,
              engine::TextAnchor::LowerRight, {1, 1, 1, 0.6f})
        ->gameObject()
        .AddComponent<HUDFPS>();
    Mobile* mobile = BuildTouchControls(canvas);
    // The pans keep the camera above the ground and in front of the battlefield.
    mobile->boundsMin = {-1e9f, 12.0f, -90.0f};
    // The x range of a billion each way is no limit in practice. Height is held to 12 to 70 and
    // depth to -90 to -10, so each minimum must stay below its maximum when these are tuned.
    mobile->boundsMax = {1e9f, 70.0f, -10.0f};
    BuildTutorial(canvas, s.hud->_gameUI.Get(), s.flow->_inertia.Get());
    BuildResultPanels(s, canvas);
    BuildCovers(s, canvas);
    BuildSettingsMenu(canvas, false);
    BuildNotification(canvasObject);
    // Below the unit counts, above the grid.
    BuildPrivacyScreens(false, Place::At({0.5f, 1}, {0, -150}, {160, 40}, {0.5f, 1}));
    BuildInterstitialAdverts();
}

void RegisterGameScene() {
    // Goes through RegisterScene and not straight to the SceneManager, because the wrapper resets
    // the game's globals before each build.
    RegisterScene("Game", BuildGameScene);
}

} // namespace pinfolk
