#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace engine {
class AudioSource;
class NavMeshAgent;
} // namespace engine

namespace pinfolk {

class Character;

// Spins a spiked part of the unit while it attacks, fading its sound in and out; once the sound is full,
// splats (a sound and the target's blood) come at random intervals.
class SpikesRotateOnAttack : public engine::Behaviour {
  public:
    using Step = void (SpikesRotateOnAttack::*)();

    engine::Vector3 _direction{0, 0, 0}; // degrees per second about the object's own x, y, z
    engine::Ref<Character> _character;
    engine::Ref<engine::AudioSource> _audioSource;
    float _maxVolme = 1.0f;
    float splatInterval = 1.0f; // seconds, redrawn after each splat
    float splatTimer = 0.0f;    // seconds
    Step stepAction = &SpikesRotateOnAttack::IdleTick;

    void EnterIdle() { stepAction = &SpikesRotateOnAttack::IdleTick; }
    void EnterSpin() { stepAction = &SpikesRotateOnAttack::SpinTick; }
    void IdleTick();
    void SpinTick();

    void Start() override { EnterIdle(); }
    void Update() override { (this->*stepAction)(); }
};

// A bomber: blows up once its target comes within 6, hurting the opposing units around it, and dies.
class ExplodeNearEnemy : public engine::Behaviour {
  public:
    static constexpr float kTriggerDistance = 6.0f; // world units; a target at exactly 6 is not near
    static constexpr float kBlastRadius = 6.0f;     // world units; a unit at exactly 6 is spared
    static constexpr float kBlastDamage = 25.0f;    // lives

    engine::Ref<Character> _character;
    const engine::Prefab* _explosion = nullptr;
    bool exploded = false;

    void Explode();

    void Update() override;
};

// Widens the unit's navigation radius while it attacks, `_delay` seconds after each attack starts.
class SetAgentRadiusOnAttack : public engine::Behaviour {
  public:
    using Step = void (SetAgentRadiusOnAttack::*)();

    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<Character> _character;
    float _radiusNormal = 1.0f; // world units
    float _radiusAttack = 2.0f; // world units
    float _delay = 0.5f;        // seconds
    Step stepAction = &SetAgentRadiusOnAttack::NormalTick;

    void EnterNormalRadius();
    void EnterAttackRadius() { stepAction = &SetAgentRadiusOnAttack::AttackRadiusTick; }
    void NormalTick();
    void AttackRadiusTick();
    // Delayed call.
    void ApplyAttackRadius();

    void Start() override { EnterNormalRadius(); }
    void Update() override { (this->*stepAction)(); }
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
