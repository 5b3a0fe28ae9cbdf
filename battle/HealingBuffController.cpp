/*
 * Turns a short tap into area healing, paid for with a charge that refills over time. Update
 * refills the charge, shows it on the slider and passes the pointer state to OnPointer, which
 * decides whether a press was a tap. TapAt then checks and spends the charge and casts a ray into
 * the scene, and HealAround restores the units near the point it hits. OnPointer relies on
 * pressTime being advanced each frame before it is called.
 */
#include "battle/HealingBuffController.h"

#include <string>

#include "battle/Character.h"
#include "battle/TemplateSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Slider.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

void ShowGlow(const engine::Ref<engine::GameObject>& glow, bool shown) {
    if (engine::GameObject* g = glow.Get()) g->SetActive(shown);
}

bool PointerOverUi() {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

engine::GameObject* Effect(const char* path, const engine::Vector3& at) {
    engine::GameObject* effect = TemplateSpawner::Spawn(path, at);
    if (!effect) return nullptr;
    effect->transform().set_eulerAngles({-90.0f, 0.0f, 0.0f});
    const engine::Vector3 p = effect->transform().position();
    // Keeps the ground point's x and z but fixes the height, whatever surface was tapped.
    effect->transform().set_position({p.x, HealingBuffController::kBuffHeight, p.z});
    return effect;
}

} // namespace

void HealingBuffController::Start() {
    ShowGlow(HealthBarGlow, true);
}

void HealingBuffController::Update() {
    const float dt = engine::Time::deltaTime();
    // Refilling stops once the charge reaches 1, though the last step may carry it slightly past.
    // From 0 it takes about 3.3 s to pass 0.99, where the glow returns.
    if (chargeLevel < 1.0f) {
        chargeLevel += kRefillRate * dt;
        if (chargeLevel > kFull) ShowGlow(HealthBarGlow, true);
    }
    if (engine::Slider* slider = HealthSlider.Get()) slider->set_value(chargeLevel);
    pressTime += dt;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    OnPointer(engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButtonUp(0), {mouse.x, mouse.y});
}

bool HealingBuffController::OnPointer(bool wentDown, bool wentUp, const engine::Vector2& screenPoint) {
    if (wentDown) {
        pressTime = 0.0f;
        // The interface is checked where the press begins, not where it ends. A press and release
        // within the same frame counts as a tap of zero length.
        pressSeen = !PointerOverUi();
    }
    if (!wentUp) return false;
    // Only a press this component saw begin on the battlefield: the release of the tap on the mode's
    // button, or of one on any other control, is no tap.
    const bool tap = pressSeen && pressTime < kShortTap;
    pressSeen = false;
    if (!tap) return false;
    return TapAt(screenPoint);
}

bool HealingBuffController::TapAt(const engine::Vector2& screenPoint) {
    if (!(chargeLevel > kFull)) return false;
    pressTime = 0.0f;
    // Spent before the camera and the ray are tried, so a tap that hits nothing still costs the
    // full charge and returns true.
    chargeLevel = 0.0f;
    ShowGlow(HealthBarGlow, false);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return true;
    const engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength,
                                  engine::Physics::kDefaultRaycastLayers,
                                  engine::QueryTriggerInteraction::Ignore))
        return true;
    const int healed = HealAround(hit.point);
    engine::Log::Info("Healing buff healed " + std::to_string(healed) + " units");
    return true;
}

int HealingBuffController::HealAround(const engine::Vector3& groundPoint) {
    engine::GameObject* buff = Effect("Game/HealingBuff", groundPoint);
    // When the effect cannot be spawned, the same centre is rebuilt by hand, so healing does not
    // depend on the template.
    const engine::Vector3 centre =
        buff ? buff->transform().position() : engine::Vector3{groundPoint.x, kBuffHeight, groundPoint.z};
    int healed = 0;
    for (const auto& ref : GameModel::PlayerTroopObjects) {
        engine::GameObject* unit = ref.Get();
        if (!unit) continue;
        const engine::Vector3 p = unit->transform().position();
        // The distance includes height, and the centre lies at 3.04: a unit at height 0 is reached
        // up to about 9.53 units away horizontally.
        if (!(engine::math::Distance(p, centre) < kRadius)) continue;
        if (Character* character = unit->GetComponent<Character>()) character->RestoreHealth();
        // Counts each unit in range, including one without a Character, which gets the small
        // effect but no health.
        ++healed;
        Effect("Game/HealingBuffSmall", p);
    }
    return healed;
}

} // namespace pinfolk
