#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class Animator;
class ParticleSystem;
} // namespace engine

namespace pinfolk {

class Character;

// The shooter of a ranged unit: times each shot from the unit's attack animation, creates an arrow at the
// spawn point and throws it on an arc towards the unit's target (or the enemy castle) in the late step of
// the same frame. The unit's controller deals the ordinary damage; the arrow adds only its splash.
//
// With an Animator on the unit the shot comes at the end of each attack loop; without one the legacy path
// plays the attack clip itself and shoots at each start of it.
class archer : public engine::Behaviour {
  public:
    using Operation = void (archer::*)();

    // Seconds a shot routine holds `isShooting`.
    static constexpr float kShotPause = 0.5f;
    // Animation phase (0..1 of the attack loop): the shot from kShotPhase on; the held arrow shown
    // strictly between kHeldArrowFrom and kShotPhase.
    static constexpr float kShotPhase = 0.95f;
    static constexpr float kHeldArrowFrom = 0.25f;

    // ---- set on the unit template ----

    // The arrow template; holds an Arrow and a Rigidbody.
    const engine::Prefab* arrow = nullptr;
    // New arrows take its position and rotation.
    engine::Ref<engine::Transform> arrowSpawner;
    // The arrow in the hand, shown only during the draw.
    engine::Ref<engine::GameObject> animationArrow;
    engine::Ref<engine::Animation> _animation;
    engine::Ref<Character> _character;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    engine::Ref<engine::GameObject> _muzzleFlash;
    // Whether the legacy path starts the shot routine.
    bool _activateShootOverride = true;

    // ---- run-time state ----

    engine::Ref<engine::Animator> animator;
    Operation shootCheck = nullptr;
    Operation legacyStep = nullptr;
    bool isShooting = false;
    bool launchPending = false;
    engine::Ref<engine::GameObject> lastArrow;
    float targetDistance = 0.0f; // world units, of the last launch

    // The launch force in the archer's own axes for an aim point `distance` away and `rise` higher.
    static engine::Vector3 LaunchForce(float distance, float rise);

    // One shot at once, without the routine's wait; the arrow takes the unit's side.
    void ShootVisualArrow();
    // Ends the shooting when the unit stands down.
    void ForceStopShooting();
    void SetShootEffects(bool on);

    void CheckShootByAnimation();
    void RunLegacyStep();
    void LegacyWaitStep();
    void LegacyAttackStep();
    void LegacyStartAttack();
    void LegacyStopAttack();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    const engine::MethodTable& Methods() const override;

  private:
    engine::Routine ShootRoutine();
    void FaceTarget();
    void CreateArrow();
    bool PhaseOf(float& phase) const;
};

// Relays the "OnShoot" event of the unit's attack clip to its archer.
class ShootArrowAnimationEvent : public engine::Behaviour {
  public:
    engine::Ref<archer> _archer;

    void OnShoot();
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
