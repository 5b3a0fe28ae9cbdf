/*
 * Builds the on-screen controls of the hands-on battle modes and connects them to the objects that
 * run them. BuildModePanels is the entry point: it takes the mode objects from the flow controller
 * and the panel objects from the HUD, adds the sniper and rocket controllers to the former and
 * fills the latter through BuildPanel. Presses travel from button callbacks into the controllers,
 * which in turn hold references to the icons, buttons, joystick and slider made here. A mode
 * object or panel that is absent has its part skipped, so both must exist before the call.
 */
#include "content/ModePanels.h"

#include <string>

#include "battle/HealingBuffController.h"
#include "content/ProjectileTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Joystick.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "game/GameController.h"
#include "game/GameUI.h"
#include "game/SniperModeController.h"
#include "ui/JoystickUI.h"
#include "ui/PremiumModeButton.h"
#include "ui/UiBuilder.h"

namespace pinfolk {
namespace {

using engine::Color;
using engine::Vector2;
using ui::Call;
using ui::Place;
namespace names = mode_names;

constexpr Color kShoot = Color::Hex(0xb03a2e);
constexpr Color kReload = Color::Hex(0xc08a20);
constexpr Color kBack = Color::Hex(0x44505e);
constexpr Color kMark{1, 1, 1, 0.85f};

// A picture that never takes a pointer ray, so it cannot hide a button or the battlefield.
engine::Image* Mark(const std::string& name, engine::Transform& parent, const Place& place,
                    const Color& color) {
    engine::Image* image = ui::Panel(name, parent, place, color);
    image->set_raycastTarget(false);
    return image;
}

// The arms are 28 long and centred 24 from the middle, so they run from 10 to 38. That leaves a
// gap of 10 around the dot and stays inside the group's half size of 40.
void Crosshair(engine::Transform& panel) {
    engine::GameObject* cross = ui::Group("Crosshair", panel, Place::At({0.5f, 0.5f}, {0, 0}, {80, 80}));
    engine::Transform& c = cross->transform();
    Mark("Crosshair left", c, Place::At({0.5f, 0.5f}, {-24, 0}, {28, 3}), kMark);
    Mark("Crosshair right", c, Place::At({0.5f, 0.5f}, {24, 0}, {28, 3}), kMark);
    Mark("Crosshair top", c, Place::At({0.5f, 0.5f}, {0, 24}, {3, 28}), kMark);
    Mark("Crosshair bottom", c, Place::At({0.5f, 0.5f}, {0, -24}, {3, 28}), kMark);
    Mark("Crosshair dot", c, Place::At({0.5f, 0.5f}, {0, 0}, {4, 4}), Color::Hex(0xff4a3a));
}

// The base carries both the engine joystick and its JoystickUI wrapper. The handle is a Mark, so a
// touch that starts on it passes through to the base. The wrapper is returned as a plain
// Behaviour, which is how the mode stores it.
engine::Behaviour* Joystick(engine::Transform& panel, const std::string& name) {
    engine::Image* base =
        ui::Panel(name, panel, Place::At({0, 0}, {260, 30}, {180, 180}, {0, 0}), {0.1f, 0.12f, 0.16f, 0.45f});
    engine::Image* handle =
        Mark(name + " handle", base->transform(), Place::At({0.5f, 0.5f}, {0, 0}, {70, 70}), {1, 1, 1, 0.6f});
    auto* stick = base->gameObject().AddComponent<engine::Joystick>();
    stick->set_handleRect(&handle->rectTransform());
    auto* wrapper = base->gameObject().AddComponent<JoystickUI>();
    wrapper->_joystickFull = &base->gameObject();
    wrapper->Joystick = stick;
    return wrapper;
}

// The parts both first-person panels have: crosshair, magazine row, shoot, reload, back and joystick.
void BuildPanel(FirstPersonMode& mode, engine::Transform& panel, const std::string& prefix, int magazine,
                const char* shoot, const char* reload, const char* back, std::function<void()> onShoot,
                std::function<void()> onReload) {
    Crosshair(panel);
    // The row is 40 wide per round and centred on the bottom edge, so it stays centred for either
    // magazine size. With five rounds it is 200 wide and the round centres fall at 20, 60, 100,
    // 140 and 180 from its left end.
    engine::GameObject* row = ui::Group(prefix + " magazine", panel,
                                        Place::At({0.5f, 0}, {0, 64}, {40.0f * magazine, 40}, {0.5f, 0}));
    // Icons are appended from left to right, so index i in `_bulletIcons` is the object named
    // round i + 1. Calling BuildPanel twice for one mode would append a second set.
    for (int i = 0; i < magazine; ++i)
        mode._bulletIcons.emplace_back(&Mark(prefix + " round " + std::to_string(i + 1), row->transform(),
                                             Place::At({0, 0.5f}, {20.0f + 40.0f * i, 0}, {14, 34}),
                                             Color::Hex(0xe8c060))
                                            ->gameObject());
    // Shoot and reload share the same corner, offset and size, so one replaces the other under the
    // same thumb. If both were active they would overlap.
    mode._buttonShoot = &ui::TextButton(shoot, panel, Place::At({1, 0}, {-40, 40}, {200, 120}, {1, 0}),
                                        "FIRE", std::move(onShoot), kShoot)
                             ->gameObject();
    engine::GameObject* reloadButton =
        &ui::TextButton(reload, panel, Place::At({1, 0}, {-40, 40}, {200, 120}, {1, 0}), "RELOAD",
                        std::move(onReload), kReload)
             ->gameObject();
    // The panel starts in its loaded state, with shoot showing and reload hidden.
    reloadButton->SetActive(false);
    mode._buttonReload = reloadButton;
    // The callback keeps a Ref instead of the raw pointer and tests it at each press, so a press
    // with no mode behind it does nothing.
    engine::Ref<FirstPersonMode> ref(&mode);
    ui::TextButton(
        back, panel, Place::At({1, 1}, {-310, -20}, {150, 56}, {1, 1}), "Back",
        [ref] {
            if (FirstPersonMode* m = ref.Get()) m->OnButtonBack();
        },
        kBack);
    mode._joystickUI = Joystick(panel, prefix + " joystick");
}

void PremiumButton(engine::Transform& group, const char* name, const char* caption, PremiumMode mode,
                   float y) {
    // The button is created with an empty action because the real one needs the PremiumModeButton,
    // which can be added only once the button's object exists. The listener below supplies it.
    engine::Button* button = ui::TextButton(
        name, group, Place::At({1, 0.5f}, {0, y}, {130, 56}, {1, 0.5f}), "Use", [] {}, Color::Hex(0x6a3fa0));
    auto* premium = button->gameObject().AddComponent<PremiumModeButton>();
    premium->_mode = mode;
    // This finds the "Use" text inside the button. The caption made further down is a child of the
    // group, not of the button, so it cannot be picked up here by mistake.
    premium->modeLabel = button->gameObject().GetComponentInChildren<engine::Text>();
    engine::Ref<PremiumModeButton> ref(premium);
    button->onClick.AddListener([ref] {
        if (PremiumModeButton* p = ref.Get()) p->OnPress();
    });
    // The button covers the 130 units left of the group's right edge and the caption ends at -138,
    // which leaves a gap of 8 between them.
    ui::Label(std::string(name) + " caption", group, Place::At({1, 0.5f}, {-138, y}, {110, 56}, {1, 0.5f}),
              caption, 20, engine::TextAnchor::MiddleRight);
}

// The healing power-up on the flow controller's object, fed the battle screen's charge display.
engine::Behaviour* AddHealingBuff(engine::GameObject& owner) {
    // The HUD is looked up when the power-up is added, not when the hook is installed. Without a
    // HUD the component is still returned, with its slider and glow left unset.
    auto* healing = owner.AddComponent<HealingBuffController>();
    if (GameUI* hud = GameUI::Instance) {
        healing->HealthSlider = hud->HealthSlider;
        healing->HealthBarGlow = hud->HealthBarGlow;
    }
    return healing;
}

} // namespace

// The three premium buttons are 56 high and 66 apart, so 10 units separate them. Call this once
// per battle scene, as it adds components and children without looking for earlier ones.
void BuildModePanels(GameController& flow, GameUI& hud, engine::Transform* camera) {
    if (engine::GameObject* group = hud._premiumButtons.Get()) {
        PremiumButton(group->transform(), names::kSniperButton, "Sniper", PremiumMode::SniperMode, 66);
        PremiumButton(group->transform(), names::kRocketButton, "Rockets", PremiumMode::RPGMode, 0);
        PremiumButton(group->transform(), names::kHealingButton, "Healing", PremiumMode::HealingMode, -66);
    }

    if (engine::GameObject* rig = flow._sniperMode.Get()) {
        // The controller is added even when the HUD has no sniper panel, so the mode object has
        // its behaviour either way. The rocket block below works the same way.
        auto* sniper = rig->AddComponent<SniperModeController>();
        if (engine::GameObject* panel = hud._sniperUI.Get())
            BuildPanel(*sniper, panel->transform(), "Sniper", kSniperMagazine, names::kSniperShoot,
                       names::kSniperReload, names::kSniperBack,
                       Call(sniper, &SniperModeController::OnButtonShoot),
                       Call(sniper, &SniperModeController::OnButtonReload));
    }

    if (engine::GameObject* rig = flow._rocketMode.Get()) {
        auto* rocket = rig->AddComponent<RocketModeController>();
        // RegisterProjectileTemplates binds this path to the rocket's builder, so that
        // registration has to come before this load.
        rocket->rocketTemplate = engine::Resources::Load(projectile_paths::kRocket);
        if (camera) {
            // As a child of the camera, the launch point moves and turns with the player's view.
            // Its offset is in camera space, to the side, below and ahead of the eye. With no
            // camera `_rocketPos` is left unset.
            auto* launch = engine::GameObject::Create("Rocket launch point", camera);
            launch->transform().set_localPosition({0.8f, -0.6f, 1.5f});
            rocket->_rocketPos = &launch->transform();
        }
        if (engine::GameObject* panel = hud._rocketUI.Get()) {
            BuildPanel(*rocket, panel->transform(), "Rocket", kRocketMagazine, names::kRocketShoot,
                       names::kRocketReload, names::kRocketBack,
                       Call(rocket, &RocketModeController::OnButtonShoot),
                       Call(rocket, &RocketModeController::OnButtonReload));
            engine::GameObject* bar = ui::Group("Rocket reload slider", panel->transform(),
                                                Place::At({0.5f, 0}, {0, 120}, {300, 20}, {0.5f, 0}));
            Mark("Rocket reload back", bar->transform(), Place::Stretch(), {0, 0, 0, 0.55f});
            engine::Image* fill =
                Mark("Rocket reload fill", bar->transform(), Place::Stretch(), Color::Hex(0xe8c060));
            auto* slider = bar->AddComponent<engine::Slider>();
            slider->set_interactable(false);
            // The slider's range is the reload time itself, so its value can be given directly in
            // seconds.
            slider->set_maxValue(RocketModeController::kReloadSeconds);
            slider->set_fillRect(&fill->rectTransform());
            // The bar is hidden once it is wired up, and the controller gets the slider through
            // which to reach it.
            bar->SetActive(false);
            rocket->_reloadSlider = slider;
        }
    }

    if (engine::GameObject* tutorial = hud._healingTutorial.Get()) {
        engine::Ref<GameController> ref(&flow);
        // Anchored to the tutorial's bottom edge but hung from its own top edge, the button sits
        // 20 units below the tutorial box and does not cover its text.
        ui::TextButton(
            names::kHealingBack, tutorial->transform(), Place::At({0.5f, 0}, {0, -20}, {220, 56}, {0.5f, 1}),
            "Back",
            [ref] {
                if (GameController* f = ref.Get()) f->OnButtonBackToSpectatorMode();
            },
            kBack);
    }
    // The hook is a static member, so it is shared by all controllers and stays set after this
    // scene. AddHealingBuff captures nothing from this call, which makes setting it again
    // harmless.
    GameController::AddHealingBuff = &AddHealingBuff;
}

} // namespace pinfolk
