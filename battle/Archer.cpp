/*
 * Times an archer's shots, spawns the arrows and gives them their launch force. Start picks one of
 * two per-frame checks: with an animator the shot follows the phase of the attack animation, and
 * without one a small state machine plays a clip and waits for it to finish. ShootRoutine and
 * ShootVisualArrow both turn the unit, create the arrow and switch the effects on. The push itself
 * waits for LateUpdate, which picks up the new arrow through lastArrow and launchPending.
 */
#include "battle/Archer.h"

#include <cmath>

#include "battle/Arrow.h"
#include "battle/Character.h"
#include "battle/UnitNames.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace pinfolk {

namespace {

// The animator parameter the shot is timed by, whatever the unit calls its attack state.
constexpr const char* kAttackingParameter = "Attacking";
// Launch force per world unit of distance (up and forward) and per world unit of rise (up).
constexpr float kLiftPerDistance = 12.0f;
constexpr float kLiftPerRise = 45.0f;
constexpr float kThrustPerDistance = 55.0f;

} // namespace

// The force is in the archer's own space, with nothing sideways. A target 10 units away and 2
// higher gives 12 * 10 + 45 * 2 = 210 up and 550 forward.
engine::Vector3 archer::LaunchForce(float distance, float rise) {
    return {0.0f, kLiftPerDistance * distance + kLiftPerRise * rise, kThrustPerDistance * distance};
}

void archer::Start() {
    legacyStep = &archer::LegacyWaitStep;
    SetShootEffects(false);
    animator = GetComponent<engine::Animator>();
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>();
    // The choice is made once, so an animator added later does not change the path.
    shootCheck = animator ? &archer::CheckShootByAnimation : &archer::RunLegacyStep;
}

void archer::Update() {
    if (shootCheck) (this->*shootCheck)();
}

// normalizedTime counts whole loops, so 3.25 means a quarter of the way through the fourth pass
// and gives 0.25. Without an animator the result is false and phase is left untouched.
bool archer::PhaseOf(float& phase) const {
    const engine::Animator* a = animator.Get();
    if (!a) return false;
    const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    phase = t - std::floor(t);
    return true;
}

void archer::CheckShootByAnimation() {
    float phase = 0.0f;
    if (!PhaseOf(phase)) return;
    // The phase stays past the shot point for the rest of the loop, and isShooting holds back a
    // second arrow meanwhile. kShotPause therefore has to outlast that remainder.
    if (animator->GetBool(kAttackingParameter) && phase >= kShotPhase && !isShooting)
        StartCoroutine(ShootRoutine());
    // The arrow in the hand disappears at the same phase at which the flying one is released.
    if (engine::GameObject* held = animationArrow.Get())
        held->SetActive(phase > kHeldArrowFrom && phase < kShotPhase);
}

engine::Routine archer::ShootRoutine() {
    isShooting = true;
    FaceTarget();
    CreateArrow();
    SetShootEffects(true);
    co_await engine::Seconds{kShotPause};
    isShooting = false;
}

// Neither sets nor checks isShooting: whoever calls this decides the timing.
void archer::ShootVisualArrow() {
    FaceTarget();
    CreateArrow();
    SetShootEffects(true);
}

void archer::FaceTarget() {
    const Character* unit = _character.Get();
    if (!unit) return;
    const engine::Transform* target = unit->currentTarget.Get();
    if (!target) return;
    engine::Transform& self = transform();
    self.LookAt(target->position());
    // LookAt also tilts towards a higher or lower target; keeping only the yaw leaves the unit
    // upright.
    self.set_eulerAngles({0.0f, self.eulerAngles().y, 0.0f});
}

void archer::CreateArrow() {
    if (!arrow) return;
    const engine::Transform* at = arrowSpawner.Get();
    // Without a spawn point the arrow starts at the archer itself.
    const engine::Transform& from = at ? *at : transform();
    // Both paths give the arrow its shooter's side, so an enemy's splash never falls on its own army.
    const Character* unit = _character.Get();
    Arrow* shot =
        Arrow::Spawn(arrow, from.position(), from.rotation(), &gameObject(), unit && unit->IsEnemy());
    if (!shot) return;
    lastArrow = &shot->gameObject();
    launchPending = true;
}

void archer::LateUpdate() {
    if (!arrow || !arrowSpawner || !launchPending) return;
    engine::GameObject* shot = lastArrow.Get();
    // The arrow may be gone before it was pushed.
    if (!shot) return;
    const Character* unit = _character.Get();
    const engine::Transform* target = unit ? unit->currentTarget.Get() : nullptr;
    // Without a target the shot goes to the unit's castle position. Without a unit it aims at the
    // archer itself, which makes distance, rise and force zero.
    const engine::Vector3 aim =
        target ? target->position() : (unit ? unit->castleAttackPosition : transform().position());
    const engine::Vector3 own = transform().position();
    targetDistance = engine::math::Distance(own, aim);
    const engine::Vector3 local = LaunchForce(targetDistance, aim.y - own.y);
    // The sideways direction comes only from the archer's facing, so FaceTarget has to run before
    // the push.
    if (Arrow* flying = shot->GetComponent<Arrow>()) flying->AddForce(transform().TransformDirection(local));
    launchPending = false;
}

void archer::SetShootEffects(bool on) {
    for (const auto& ref : _particles)
        if (engine::ParticleSystem* particles = ref.Get()) {
            particles->emission.enabled = on;
            particles->Play();
        }
    engine::GameObject* flash = _muzzleFlash.Get();
    if (!flash) return;
    flash->SetActive(on);
    if (engine::ParticleSystem* particles = flash->GetComponent<engine::ParticleSystem>()) {
        particles->Stop();
        for (engine::ParticleSystem* child : flash->GetComponentsInChildren<engine::ParticleSystem>())
            child->Play();
    }
}

// ---- legacy path ----

void archer::RunLegacyStep() {
    if (legacyStep) (this->*legacyStep)();
}

// The legacy steps go from waiting to attacking and, through LegacyStopAttack, back to waiting.
void archer::LegacyWaitStep() {
    const Character* unit = _character.Get();
    if (unit && unit->IsAttacking && !isShooting) LegacyStartAttack();
}

void archer::LegacyStartAttack() {
    legacyStep = &archer::LegacyAttackStep;
    // Without the override no arrow is made here; an animation event can call ShootVisualArrow
    // instead.
    if (_activateShootOverride) StartCoroutine(ShootRoutine());
    if (engine::Animation* clip = _animation.Get())
        if (const Character* unit = _character.Get()) clip->Play(unit->ATTACKING);
}

void archer::LegacyAttackStep() {
    const engine::Animation* clip = _animation.Get();
    // A missing clip counts as finished.
    const bool playing = clip && clip->isPlaying();
    if (playing) return;
    if (!isShooting) {
        SetShootEffects(true);
        LegacyStartAttack();
        return;
    }
    const Character* unit = _character.Get();
    if (!unit || !unit->IsAttacking) LegacyStopAttack();
}

void archer::LegacyStopAttack() {
    legacyStep = &archer::LegacyWaitStep;
    if (Character* unit = _character.Get()) unit->StartIdleAnimationAction();
    SetShootEffects(false);
}

void archer::ForceStopShooting() {
    // Only the legacy path has a step to reset and an idle animation to start; the animator path
    // just needs its effects off.
    if (shootCheck == &archer::RunLegacyStep) LegacyStopAttack();
    SetShootEffects(false);
}

const engine::MethodTable& archer::Methods() const {
    // Built on the first call and shared by all archers. The methods are looked up by these
    // strings, so renaming a function must leave its string alone.
    static const engine::MethodTable table = engine::MakeMethods<archer>({
        {"ShootVisualArrow", &archer::ShootVisualArrow},
        {"ForceStopShooting", &archer::ForceStopShooting},
    });
    return table;
}

void ShootArrowAnimationEvent::OnShoot() {
    if (archer* shooter = _archer.Get()) shooter->ShootVisualArrow();
}

const engine::MethodTable& ShootArrowAnimationEvent::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<ShootArrowAnimationEvent>({
        {UnitNames::OnShoot.data(), &ShootArrowAnimationEvent::OnShoot},
    });
    return table;
}

} // namespace pinfolk
