#include "battle/Arrow.h"

#include <cmath>

#include "battle/Character.h"
#include "battle/DestroyAfterTime.h"
#include "battle/ProjectileStats.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kGroundTag = "Battle ground";
// Below this speed the arrow keeps its heading instead of turning along its velocity.
constexpr float kMinTurningSpeed = 0.5f;

void StopEmitting(engine::GameObject& root) {
    for (engine::ParticleSystem* particles : root.GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->emission.enabled = false;
}

} // namespace

Arrow* Arrow::Spawn(const engine::Prefab* arrowTemplate, const engine::Vector3& position,
                    const engine::Quaternion& rotation, engine::GameObject* owner, bool isEnemy) {
    engine::GameObject* instance = engine::Instantiate(arrowTemplate, position, rotation);
    if (!instance) return nullptr;
    Arrow* arrow = instance->GetComponent<Arrow>();
    if (!arrow) {
        engine::Log::Warning(instance->name() + ": an arrow template needs an Arrow component");
        engine::Destroy(instance);
        return nullptr;
    }
    arrow->arrowOwner = owner;
    arrow->IsEnemy = isEnemy;
    ++ProjectileStats::arrows;
    return arrow;
}

bool Arrow::IsTargetFor(const engine::GameObject& object) const {
    if (&object == arrowOwner.Get()) return false;
    // The player's arrows hit what is tagged as the enemy's; the enemy's arrows hit the player's units.
    if (!IsEnemy) return object.tag() == kEnemyTag;
    if (object.tag() == kEnemyTag) return false;
    const Character* unit = object.GetComponent<Character>();
    return unit && !unit->IsEnemy();
}

void Arrow::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    engine::Destroy(&gameObject(), kLifetime);
}

void Arrow::LateUpdate() {
    engine::Rigidbody* body = body_.Get();
    if (hasHit || !body || body->isKinematic()) return;
    const engine::Vector3 velocity = body->velocity();
    if (engine::math::Distance(velocity, {0, 0, 0}) < kMinTurningSpeed) return;
    transform().set_rotation(engine::math::LookRotation(velocity));
}

void Arrow::OnTriggerEnter(engine::Collider& other) {
    if (hasHit) return;
    engine::GameObject& hit = other.gameObject();
    if (IsTargetFor(hit)) {
        hasHit = true;
        if (engine::Rigidbody* body = body_.Get()) {
            body->set_velocity({0, 0, 0});
            body->set_isKinematic(true);
        }
        DetachParticles();
        ApplySplashDamage();
        SpawnHitFx();
        if (_destroyOnEnemyCollision)
            engine::Destroy(&gameObject());
        else
            StickInto(hit);
        return;
    }
    if (hit.tag() == kGroundTag) {
        hasHit = true;
        DetachParticles();
        SpawnHitFx();
        ApplySplashDamage();
        engine::Destroy(&gameObject());
    }
}

void Arrow::StickInto(engine::GameObject& unit) {
    transform().SetParent(&unit.transform(), true);
}

void Arrow::DetachParticles() {
    engine::GameObject* trail = _detachableParticles.Get();
    if (!trail) return;
    trail->transform().SetParent(nullptr, true);
    trail->AddComponent<DestroyAfterTime>();
    StopEmitting(*trail);
    _detachableParticles.Reset();
}

void Arrow::SpawnHitFx() {
    if (!_hitFx) return;
    engine::Instantiate(_hitFx, transform().position(), engine::Quaternion(1, 0, 0, 0));
}

void Arrow::ApplySplashDamage() {
    if (!_splashDamage) return;
    const engine::Vector3 at = transform().position();
    const GameModel::UnitObjectList& victims =
        IsEnemy ? GameModel::PlayerTroopObjects : GameModel::EnemyTroopObjects;
    for (const auto& ref : victims) {
        engine::GameObject* unit = ref.Get();
        if (!unit) continue;
        if (!(engine::math::Distance(unit->transform().position(), at) < _splashDamageRadius)) continue;
        if (Character* character = unit->GetComponent<Character>()) character->lives -= _splashDamageAmount;
    }
}

} // namespace pinfolk
