#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace pinfolk {

// A physical projectile: it sticks into the first opposing unit it touches (other than its shooter) or
// breaks on the battle ground, can deal splash damage, and is removed 1.5 s after it started whatever
// happened. Who creates and throws it is the shooter's business (see `archer`); the arrow only flies and
// hits.
//
// With a Rigidbody and a trigger collider on its object the physics world flies it and reports its
// contacts. Without one it flies by itself under the same gravity, drag and force step, and meets what
// lies along each frame's path by a ray: a battle's thousands of arrows cost a fraction of as many bodies.
class Arrow : public engine::Behaviour {
  public:
    static constexpr float kLifetime = 1.5f; // seconds

    // ---- set on the arrow template ----

    bool _destroyOnEnemyCollision = false;
    // Created once, at the point of the first hit.
    const engine::Prefab* _hitFx = nullptr;
    // Trail particles that outlive the arrow; a child of its object.
    engine::Ref<engine::GameObject> _detachableParticles;
    bool _splashDamage = false;
    float _splashDamageRadius = 20.0f; // world units; a unit exactly this far is spared
    float _splashDamageAmount = 20.0f; // lives from each unit inside the radius
    // For an arrow without a Rigidbody: kilograms (> 0) and drag per second, as a body would have them.
    float mass = 1.0f;
    float drag = 0.0f;
    // The looks, turned along the flight; a child, so that turning it never moves the body.
    engine::Ref<engine::Transform> _visual;

    // ---- set by the shooter when it creates the arrow ----

    engine::Ref<engine::GameObject> arrowOwner;
    // Shot by an enemy unit: it hits the player's units and splashes the player's army.
    bool IsEnemy = false;

    // ---- run-time state ----

    // Set at the first qualifying contact, so that a stuck arrow hits once.
    bool hasHit = false;
    // World units per second, of an arrow that flies by itself.
    engine::Vector3 velocity{0, 0, 0};

    // Creates an arrow from a template holding an Arrow, at a pose, for a shooter. None (with a logged
    // line) when the template holds no Arrow.
    static Arrow* Spawn(const engine::Prefab* arrowTemplate, const engine::Vector3& position,
                        const engine::Quaternion& rotation, engine::GameObject* owner, bool isEnemy);

    // Whether `object` is a unit this arrow may hit: an opposing unit that is not its shooter.
    bool IsTargetFor(const engine::GameObject& object) const;
    // A force in world axes acting over one physics step (the body's default force mode); may be called
    // before the arrow starts.
    void AddForce(const engine::Vector3& force);
    // Sticks, breaks or ignores, as the object it touched asks.
    void OnContact(engine::GameObject& other);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Face(const engine::Vector3& direction);
    void StickInto(engine::GameObject& unit);
    void DetachParticles();
    void SpawnHitFx();
    void ApplySplashDamage();

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::Collider> trigger_;
    uint32_t framesFlown_ = 0;
};

} // namespace pinfolk
