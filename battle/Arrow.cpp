/*
 * Flies an arrow, decides what it may hit and carries out the hit. Spawn creates it and records
 * the shooter and side; Start finds the body and collider and sets the end of its life. With a
 * Rigidbody, contacts come through OnTriggerEnter; without one, Update moves the arrow and finds
 * contacts by ray. Both ways end in OnContact, where `hasHit` lets one contact through and stops
 * flight and turning from then on.
 */
#include "battle/Arrow.h"

#include <algorithm>
#include <cmath>

#include "battle/Character.h"
#include "battle/DestroyAfterTime.h"
#include "battle/ProjectileStats.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kGroundTag = "Battle ground";
// Below this speed the arrow keeps its heading instead of turning along its velocity.
constexpr float kMinTurningSpeed = 0.5f;
// The physics step a force of the default mode acts over, seconds.
constexpr float kForceStep = 0.02f;
// World units from the arrow's centre to its tip, which is what meets things.
constexpr float kReach = 0.5f;

void StopEmitting(engine::GameObject& root) {
    for (engine::ParticleSystem* particles : root.GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->emission.enabled = false;
}

} // namespace

// The owner and side are written straight after creation, because IsTargetFor and
// ApplySplashDamage read them at the first contact. An instance without an Arrow is destroyed
// again, and only arrows that are handed out are counted.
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

// The two sides are tested differently: a player's arrow needs only the tag, while an enemy's
// arrow needs an untagged object that holds a Character of the player's side. Anything else,
// ground included, gives false.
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
    trigger_ = GetComponent<engine::Collider>();
    engine::Destroy(&gameObject(), kLifetime);
}

// Looks the body up anew instead of using `body_`, which is empty until Start has run. Without a
// body the push becomes a speed change: a force of 100 on a mass of 2 adds 100 * 0.02 / 2 = 1 unit
// per second.
void Arrow::AddForce(const engine::Vector3& force) {
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        body->AddForce(force);
        return;
    }
    velocity += force * (kForceStep / mass);
}

void Arrow::Update() {
    if (hasHit || body_) return;
    const float dt = engine::Time::deltaTime();
    velocity += engine::Physics::gravity * dt;
    velocity *= std::max(0.0f, 1.0f - drag * dt);
    const engine::Vector3 from = transform().position();
    const engine::Vector3 step = velocity * dt;
    const float length = engine::math::Distance(step, {0, 0, 0});
    // A zero step, as with a zero delta, has no direction: the division below would fail.
    if (length <= 0.0f) return;
    // Every other frame a ray looks two frames' path ahead: half the queries, and a hit is met at most a
    // frame early, where the ray found it.
    if ((++framesFlown_ & 1u) == 1u) {
        // The ray starts at the arrow's centre, so kReach is added for the tip. A step of 1 unit
        // gives a ray of 2 * 1 + 0.5 = 2.5 units.
        const engine::Vector3 direction = step / length;
        engine::RaycastHit hit;
        if (engine::Physics::RaycastAsPlaced(from, direction, hit, 2.0f * length + kReach,
                                             engine::Physics::kDefaultRaycastLayers,
                                             engine::QueryTriggerInteraction::Ignore) &&
            hit.collider && &hit.collider->gameObject() != &gameObject()) {
            // Puts the tip on the hit point before OnContact, since the effect and the splash are
            // centred on the arrow's position. If OnContact ignores the object, `hasHit` stays
            // false and the normal step below overwrites this position.
            transform().set_position(hit.point - direction * kReach);
            OnContact(hit.collider->gameObject());
            if (hasHit) return;
        }
    }
    transform().set_position(from + step);
    Face(velocity);
}

void Arrow::LateUpdate() {
    engine::Rigidbody* body = body_.Get();
    if (hasHit || !body || body->isKinematic()) return;
    Face(body->velocity());
}

// Expects a velocity, not a unit vector, because the length is compared with a speed. Only the
// visual child turns.
void Arrow::Face(const engine::Vector3& direction) {
    engine::Transform* visual = _visual.Get();
    if (!visual || engine::math::Distance(direction, {0, 0, 0}) < kMinTurningSpeed) return;
    visual->set_rotation(engine::math::LookRotation(direction));
}

void Arrow::OnTriggerEnter(engine::Collider& other) {
    OnContact(other.gameObject());
}

void Arrow::OnContact(engine::GameObject& hit) {
    if (hasHit) return;
    if (IsTargetFor(hit)) {
        // Set before anything else, so that a further contact during or after this hit returns at
        // once.
        hasHit = true;
        if (engine::Rigidbody* body = body_.Get()) {
            body->set_velocity({0, 0, 0});
            body->set_isKinematic(true);
        }
        // The trail must leave before the arrow is destroyed or stuck, or it would share the
        // arrow's fate.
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

// As a child of the unit the arrow moves with it. The removal timed in Start still applies.
void Arrow::StickInto(engine::GameObject& unit) {
    transform().SetParent(&unit.transform(), true);
    // A stuck arrow hits nothing more, so it leaves the physics world until it is removed.
    if (engine::Collider* trigger = trigger_.Get()) trigger->set_enabled(false);
    if (engine::Rigidbody* body = body_.Get()) body->set_enabled(false);
}

void Arrow::DetachParticles() {
    engine::GameObject* trail = _detachableParticles.Get();
    if (!trail) return;
    trail->transform().SetParent(nullptr, true);
    trail->AddComponent<DestroyAfterTime>();
    StopEmitting(*trail);
    // Forgetting the trail makes a second call do nothing.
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
    const engine::GameObject* owner = arrowOwner.Get();
    // The shooter may have died while the arrow flew; the splash then still hurts, with no
    // attacker named.
    const Character* shooter = owner ? owner->GetComponentInParent<Character>() : nullptr;
    for (const auto& ref : victims) {
        engine::GameObject* unit = ref.Get();
        if (!unit) continue;
        // TakeDamage queues the blow instead of killing here, so this loop does not change the
        // list it walks.
        if (!(engine::math::Distance(unit->transform().position(), at) < _splashDamageRadius)) continue;
        if (Character* character = unit->GetComponent<Character>())
            character->TakeDamage(shooter, _splashDamageAmount, DamageKind::Arrow);
    }
}

} // namespace pinfolk
