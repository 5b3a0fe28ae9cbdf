/*
 * Builds the parts that unit templates have in common: the steering agent with its collider, the
 * health bar's object tree, and the pair of animator transitions that hold a state while a Bool is
 * set. Each function adds to the object or controller it is given and keeps no state of its own.
 * The sizes come from the unit's data or from the constants below.
 */
#include "content/UnitParts.h"

#include "battle/UnitNames.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"

namespace pinfolk {

namespace {

// Canvas units are pixels; the bar is 100 × 12 of them, shown about 1.2 × 0.14 world units.
constexpr float kHealthBarScale = 0.012f;
constexpr float kHealthBarLift = 0.6f; // world units above the head
// Used for both entering and leaving a state, so the two blends take equally long.
constexpr float kCrossFadeSeconds = 0.1f;

// Anchors at the parent's two opposite corners with zero offsets make the rect cover its parent,
// so only the health bar's root needs a size of its own.
engine::RectTransform* Stretched(engine::GameObject& go) {
    auto* rect = go.AddComponent<engine::RectTransform>();
    rect->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return rect;
}

} // namespace

engine::NavMeshAgent* AddUnitBody(engine::GameObject& root, const UnitData& unit) {
    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    agent->set_speed(unit.speed);
    agent->set_acceleration(unit.acceleration);
    agent->set_angularSpeed(unit.angularSpeed);
    agent->set_radius(unit.radius);
    agent->set_height(unit.agentHeight);
    agent->set_stoppingDistance(unit.stoppingDistance);
    // The centre lies at half the figure's height, so the capsule starts at the root's origin,
    // where the feet are: a look 2 tall gets its centre at 1. The agent's height is a separate
    // value and may differ from the capsule's.
    root.AddComponent<engine::CapsuleCollider>(engine::Vector3{0.0f, unit.look.height * 0.5f, 0.0f},
                                               unit.radius, unit.look.height);
    return agent;
}

engine::GameObject* AddUnitHealthBar(engine::GameObject& root, float height, HealthBarBacking backing) {
    auto* health = engine::GameObject::Create(std::string(UnitNames::Health), &root.transform());
    // A figure 2 tall carries its bar at 2.6.
    health->transform().set_localPosition({0.0f, height + kHealthBarLift, 0.0f});
    health->transform().set_localScale({kHealthBarScale, kHealthBarScale, kHealthBarScale});
    health->AddComponent<engine::Canvas>()->set_renderMode(engine::Canvas::RenderMode::WorldSpace);
    health->AddComponent<engine::RectTransform>()->set_sizeDelta({100.0f, 12.0f});

    auto* bar = engine::GameObject::Create(std::string(UnitNames::Healthbar), &health->transform());
    Stretched(*bar);
    // Health bars are read, never touched: taps on a unit go through to the battlefield.
    if (backing == HealthBarBacking::Dark) {
        auto* background = engine::GameObject::Create("Background", &bar->transform());
        Stretched(*background);
        auto* image = background->AddComponent<engine::Image>();
        image->set_color({0.1f, 0.1f, 0.1f, 0.8f});
        image->set_raycastTarget(false);
    }
    auto* fill = engine::GameObject::Create("Fill", &bar->transform());
    engine::RectTransform* fillRect = Stretched(*fill);
    fill->AddComponent<engine::Image>()->set_raycastTarget(false);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->set_interactable(false);
    // The slider works on the fill's rect, so the fill has to exist before this call.
    slider->set_fillRect(fillRect);
    return fill;
}

// One name serves as both the state and the Bool, so the controller needs a state and a parameter
// called exactly `parameter`. With "Attack" and "Run", setting Attack enters the state Attack from
// anywhere, and clearing it leads to Run.
void AddWhileSetTransitions(engine::AnimatorController& controller, const std::string& parameter,
                            const std::string& back) {
    engine::AnimatorTransitionDesc in;
    in.from = std::string(engine::AnimatorController::kAnyState);
    in.to = parameter;
    in.conditions = {{parameter, engine::AnimatorConditionMode::If}};
    in.duration = kCrossFadeSeconds;
    controller.AddTransition(in);
    engine::AnimatorTransitionDesc out;
    out.from = parameter;
    out.to = back;
    out.conditions = {{parameter, engine::AnimatorConditionMode::IfNot}};
    out.duration = kCrossFadeSeconds;
    controller.AddTransition(out);
}

} // namespace pinfolk
