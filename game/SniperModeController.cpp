/*
 * Runs the shooting and reloading of the sniper and rocket modes on a common base. A shoot button
 * first goes through TakeShot, which spends ammo, adds recoil and updates the icons; only if it
 * succeeds does the mode fire its ray or launch its rocket. An empty magazine swaps the shoot
 * button for the reload button. The sniper refills at once, while the rocket mode counts time in
 * Update through a pointer to its current step.
 */
#include "game/SniperModeController.h"

#include <string>

#include "battle/BlastDamage.h"
#include "battle/GameSounds.h"
#include "battle/TemplateSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Slider.h"
#include "game/GameController.h"
#include "game/SniperRecoil.h"
#include "model/BattleOutcome.h"

namespace pinfolk {

namespace {

GameSounds* Sounds() {
    return GameSounds::Instance;
}

} // namespace

// ---- shared ----

void FirstPersonMode::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void FirstPersonMode::RefreshAmmoIcons() {
    // Icons below the ammo count stay lit: with 2 shots left, icons 0 and 1 show and the rest are
    // hidden.
    for (size_t i = 0; i < _bulletIcons.size(); ++i)
        Show(_bulletIcons[i], static_cast<int>(i) < ammo);
}

void FirstPersonMode::Kick() {
    // Each shot adds a recoil component of its own, so several can be present at once; OnDisable
    // removes them all.
    gameObject().AddComponent<SniperRecoil>();
}

bool FirstPersonMode::TakeShot() {
    // Stopping here keeps ammo from going below zero, which the `ammo == 0` tests of the callers
    // rely on.
    if (ammo <= 0) {
        if (GameSounds* sounds = Sounds()) sounds->PlayDryFireSound();
        return false;
    }
    --ammo;
    ++shotsThisVisit_;
    Kick();
    RefreshAmmoIcons();
    return true;
}

void FirstPersonMode::OnEnable() {
    shotsThisVisit_ = 0;
    // The kill counter is shared by the whole battle, so a visit's kills are a difference: 12 at
    // entry and 15 on leaving make 3. Ammo is not reset here.
    killsAtEntry_ = BattleOutcome::enemiesKilled;
}

void FirstPersonMode::OnDisable() {
    // A recoil cut short by leaving must not go on lifting the camera on the next visit.
    SniperRecoil::AddedHeight = SniperRecoil::Lift = 0.0f;
    for (SniperRecoil* recoil : gameObject().GetComponents<SniperRecoil>())
        engine::Destroy(recoil);
    engine::Log::Info(std::string("Left ") + ModeName() + ": " + std::to_string(shotsThisVisit_) +
                      " shots, " + std::to_string(BattleOutcome::enemiesKilled - killsAtEntry_) +
                      " enemies killed");
}

void FirstPersonMode::OnButtonBack() {
    if (GameController* flow = GameController::Instance) flow->OnButtonBackToSpectatorMode();
}

// ---- sniper ----

void SniperModeController::Start() {
    ammo = MagazineSize();
    RefreshAmmoIcons();
}

void SniperModeController::OnButtonShoot() {
    if (TakeShot()) {
        if (GameSounds* sounds = Sounds()) sounds->PlaySniperRifleSound();
        engine::RaycastHit hit;
        const engine::Camera* camera = engine::Camera::main();
        if (camera) {
            // The ray starts from the middle of the screen, (960, 540) at 1920 by 1080, so it
            // follows the centre of the view at any resolution.
            const engine::Ray ray =
                camera->ScreenPointToRay({static_cast<float>(engine::Screen::width()) * 0.5f,
                                          static_cast<float>(engine::Screen::height()) * 0.5f, 0.0f});
            if (engine::Physics::Raycast(ray.origin, ray.direction, hit, kRange,
                                         engine::Physics::kDefaultRaycastLayers,
                                         engine::QueryTriggerInteraction::Ignore)) {
                // Height alone tells ground from target: a hit at 3.2 raises dust and hurts
                // nobody, one at 3.5 or above goes on to the damage.
                if (hit.point.y < kGroundHeight) {
                    if (engine::GameObject* dust = TemplateSpawner::Spawn("Game/GroundRockHit", hit.point)) {
                        dust->transform().set_eulerAngles({-90.0f, 0.0f, 0.0f});
                        const engine::Vector3 p = dust->transform().position();
                        // The dust keeps its x and z but gets a fixed height, so hits at 2.9 and
                        // 3.4 puff at the same level.
                        dust->transform().set_position({p.x, 3.04f, p.z});
                    }
                } else {
                    const int hurt = HurtEnemiesAround(hit.point, kRadius);
                    engine::Log::Info("Sniper shot hit " + std::to_string(hurt) + " enemy units");
                }
            }
        }
    }
    // Tested after the attempt, so the shot that empties the magazine already brings up the reload
    // button.
    if (ammo == 0) {
        Show(_buttonReload, true);
        Show(_buttonShoot, false);
    }
}

void SniperModeController::OnButtonReload() {
    ammo = MagazineSize();
    Show(_buttonReload, false);
    RefreshAmmoIcons();
    if (GameSounds* sounds = Sounds()) sounds->PlayReload();
    Show(_buttonShoot, true);
}

const engine::MethodTable& SniperModeController::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<SniperModeController>({
        {"OnButtonShoot", &SniperModeController::OnButtonShoot},
        {"OnButtonReload", &SniperModeController::OnButtonReload},
        {"OnButtonBack", &SniperModeController::OnButtonBack},
    });
    return table;
}

// ---- rocket ----

void RocketModeController::OnButtonShoot() {
    if (TakeShot()) {
        if (GameSounds* sounds = Sounds()) sounds->PlayRocketLaunch();
        const engine::Transform* at = _rocketPos.Get();
        if (rocketTemplate && at) engine::Instantiate(rocketTemplate, at->position(), at->rotation());
    }
    if (ammo == 0) ShowReloadButton();
}

void RocketModeController::ShowReloadButton() {
    // Update calls the step without a null check, so "nothing to do" is an empty method and not a
    // null pointer.
    phaseAction = &RocketModeController::IdleStep;
    Show(_buttonReload, true);
    Show(_buttonShoot, false);
}

// Only starts the reload; ReloadStep then runs every frame until the time is up. Both buttons are
// hidden meanwhile, so the player can neither shoot nor restart the count.
void RocketModeController::BeginReload() {
    if (GameSounds* sounds = Sounds()) sounds->PlayReload();
    phaseAction = &RocketModeController::ReloadStep;
    reloadTime = 0.0f;
    if (engine::Slider* slider = _reloadSlider.Get()) slider->gameObject().SetActive(true);
    Show(_buttonReload, false);
    Show(_buttonShoot, false);
    engine::Log::Info("Rocket reload");
}

void RocketModeController::ReloadStep() {
    reloadTime += engine::Time::deltaTime();
    // The slider receives seconds, not a fraction of the reload.
    if (engine::Slider* slider = _reloadSlider.Get()) slider->set_value(reloadTime);
    // With frames of 0.25 seconds the third gives 0.75 and goes on, and the fourth gives 1.0 and
    // finishes.
    if (reloadTime > kReloadSeconds) FinishReload();
}

// Start calls this too, so it must set up the whole ready state by itself: full magazine, slider
// and reload button hidden, shoot button shown, idle step.
void RocketModeController::FinishReload() {
    ammo = MagazineSize();
    Show(_buttonReload, false);
    if (engine::Slider* slider = _reloadSlider.Get()) slider->gameObject().SetActive(false);
    Show(_buttonShoot, true);
    phaseAction = &RocketModeController::IdleStep;
    RefreshAmmoIcons();
}

const engine::MethodTable& RocketModeController::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<RocketModeController>({
        {"OnButtonShoot", &RocketModeController::OnButtonShoot},
        {"OnButtonReload", &RocketModeController::OnButtonReload},
        {"OnButtonBack", &RocketModeController::OnButtonBack},
    });
    return table;
}

} // namespace pinfolk
