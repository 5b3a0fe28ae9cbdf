#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace engine {
class Slider;
} // namespace engine

namespace pinfolk {

// What the two first-person modes share: the magazine shown as icons, the shoot and reload buttons, the
// back button's way out, and a count of the shots and kills of each visit, logged when the player leaves.
class FirstPersonMode : public engine::Behaviour {
  public:
    // One icon per shot; the magazine size is their number.
    std::vector<engine::Ref<engine::GameObject>> _bulletIcons;
    int ammo = 0;
    engine::Ref<engine::GameObject> _buttonReload;
    engine::Ref<engine::GameObject> _buttonShoot;
    // The on-screen joystick of the panel; no operation of the mode reads it.
    engine::Ref<engine::Behaviour> _joystickUI;

    int MagazineSize() const { return static_cast<int>(_bulletIcons.size()); }
    void RefreshAmmoIcons();
    // Leaves the mode for the battle view.
    void OnButtonBack();

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Spends a shot: false, with the dry click, when the magazine is empty; else one fewer, counted, with
    // its recoil and the icons brought up to date.
    bool TakeShot();
    // Adds the recoil of one shot and stamps the shot time.
    void Kick();
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
    virtual const char* ModeName() const = 0;

    int shotsThisVisit_ = 0;
    int killsAtEntry_ = 0;
};

// The sniper mode: each shot sends a bullet along the centre of the view that hurts the enemy units
// around the point it hits; the magazine reloads at once.
class SniperModeController : public FirstPersonMode {
  public:
    static constexpr float kRange = 100.0f;      // world units of the bullet's ray
    static constexpr float kGroundHeight = 3.5f; // a hit below this is the ground
    static constexpr float kRadius = 5.0f;       // world units around the hit's ground point

    void OnButtonShoot();
    void OnButtonReload();

    void Start() override;
    const engine::MethodTable& Methods() const override;

  protected:
    const char* ModeName() const override { return "SniperMode"; }
};

// The rocket mode: each shot launches a rocket from the launch point; an empty magazine takes a reload of
// about a second, shown on the slider.
class RocketModeController : public FirstPersonMode {
  public:
    using Step = void (RocketModeController::*)();

    static constexpr float kReloadSeconds = 0.99f; // the reload ends in the first frame past this

    engine::Ref<engine::Slider> _reloadSlider;
    float reloadTime = 0.0f; // seconds
    Step phaseAction = &RocketModeController::IdleStep;
    const engine::Prefab* rocketTemplate = nullptr;
    // The launch point; its world position and rotation are the rocket's.
    engine::Ref<engine::Transform> _rocketPos;

    void OnButtonShoot();
    void OnButtonReload() { BeginReload(); }
    void ShowReloadButton();
    void BeginReload();
    void ReloadStep();
    void FinishReload();
    void IdleStep() {}

    void Start() override { FinishReload(); }
    void Update() override { (this->*phaseAction)(); }
    const engine::MethodTable& Methods() const override;

  protected:
    const char* ModeName() const override { return "RocketMode"; }
};

} // namespace pinfolk
