#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/Damage.h"
#include "battle/SerializedDictionary.h"
#include "battle/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class Animator;
class Image;
class Material;
class NavMeshAgent;
class ParticleSystem;
class RendererComponent;
class Slider;
} // namespace engine

namespace pinfolk {

class archer;
class BloodyMesh;
class RandomSprite;
class SoundsGroup;
class TargetGrid;

// The controller of every single-player soldier, player's and enemy's alike. A unit acts only on its
// army's orders: it idles after it starts until its side's next Attack or Defend order.
//
// The unit's object carries a NavMeshAgent, a child "Health" holding a child "Healthbar" with a Slider,
// a child "selected object", optionally a child "dust" with a ParticleSystem, and Animators in its
// children or else a legacy Animation (`_animation`).
class Character : public engine::Behaviour {
  public:
    using Action = void (Character::*)();

    // ---- set on the unit template ----

    pinfolk::UnitType UnitType = pinfolk::UnitType::GoldMiner;
    // Health; the unit dies once it is below 1. Attackers lower it through TakeDamage.
    float lives = 100.0f;
    // Damage per second against the target in reach, before damage factors.
    float damage = 10.0f;
    // World units: a target nearer than this is chased and fought; beyond it the unit only runs at it.
    float minAttackDistance = 20.0f;
    // Tag of the castle pieces this side attacks; kept, not used by this controller.
    std::string attackCastleTag = "Enemy Castle";
    // The unit's agent; when left empty it is the agent on the unit's own object.
    engine::Ref<engine::NavMeshAgent> agent;
    // Animator state and parameter names; an empty DEATH removes the unit at once when it dies.
    std::string RUNNING = "Running";
    std::string ATTACKING = "Attacking";
    std::string IDLE = "Idle";
    std::string DEATH;
    // Ignores Defend orders.
    bool _goldCollector = false;
    bool _isEnemy = false;
    // Enemy units dress `_renderers` in `_enemyMaterial` when `_useEnemyMaterials`.
    std::shared_ptr<engine::Material> _enemyMaterial;
    std::vector<engine::Ref<engine::RendererComponent>> _renderers;
    bool _useEnemyMaterials = true;
    // Used when the unit has no Animators.
    engine::Ref<engine::Animation> _animation;
    // Present on ranged units; it calls "ForceStopShooting" on it when standing down.
    engine::Ref<archer> _archer;
    // Attack effects (muzzle, sparks), started `_particlesDelay` seconds into each attack animation.
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    float _particlesDelay = 0.0f;
    // Alternative names of the attacking parameter; each hit picks one.
    std::vector<std::string> _attackingAnimNames;
    // Factor by the type of the unit hit; a type not in it is hit with factor 1.
    UnitDamageFactorDictionary _unitDamageFactors =
        UnitDamageFactorDictionary::Create<UnitDamageFactorDictionary>();
    bool _useBlood = true;
    // Blood at death; "Game/BloodRedDarker" when none.
    const engine::Prefab* bloodTemplate = nullptr;
    // Body left behind at death.
    const engine::Prefab* ragdollTemplate = nullptr;
    // Sound group of the attack sound (-1: none) and its pitch.
    int32_t _attackSoundsGroupA = 0;
    float _attackSoundsPitch = 1.0f;
    // Weapon sprite and meshes that turn bloody from the second hit.
    engine::Ref<RandomSprite> _randomMeleeWeapon;
    std::vector<engine::Ref<BloodyMesh>> _bloodyMeleeMeshes;
    // Played by the "OnGoldMinerAttack" clip event.
    std::shared_ptr<SoundsGroup> _goldMiningSounds;
    // Logs every frame of the attack animation.
    bool _debug = false;
    // Wizards summon `skeletonAmount` skeletons at `_skeletonSpawnPos` over 4 s, then rest
    // `newSkeletonsWaitTime` seconds.
    bool wizard = false;
    engine::Ref<engine::ParticleSystem> spawnEffect;
    const engine::Prefab* skeleton = nullptr;
    int32_t skeletonAmount = 0;
    float newSkeletonsWaitTime = 0.0f;
    engine::Ref<engine::Transform> _skeletonSpawnPos;

    // ---- run-time state, read by other components ----

    bool selected = false;
    engine::Ref<engine::Transform> currentTarget;
    // Where the archer aims when there is no target; never written here.
    engine::Vector3 castleAttackPosition{0, 0, 0};
    engine::Ref<engine::GameObject> healthbar;
    engine::Ref<engine::GameObject> healthRoot;
    engine::Ref<engine::GameObject> selectionMarker;
    float maxLives = 0.0f;
    float baseStoppingDistance = 0.0f;
    bool isSummoning = false;
    std::vector<engine::Ref<engine::Animator>> animators;
    engine::Ref<engine::ParticleSystem> dustParticles;
    Action behaviourAction = nullptr;
    Action attackAnimAction = nullptr;
    engine::Vector3 defencePoint{0, 0, 0};
    bool IsAttacking = false;
    // Hits started; weapons turn bloody from the second.
    int32_t hitCount = 0;
    // Seconds since the last think step, and between think steps.
    float thinkTimer = 0.0f;
    float thinkInterval = 0.444f;
    // World units: width of the random spread around the defence anchor.
    float defenceScatter = 50.0f;
    engine::Ref<engine::GameObject> resourceGate;

    // ---- operations ----

    // Makes it an enemy unit; call before the unit starts, which subscribes it by side.
    void SetIsEnemy();
    void SetResourceGatePosition(engine::GameObject* gate) { resourceGate = gate; }
    bool IsEnemy() const { return _isEnemy; }
    const engine::Prefab* BloodTemplate() const { return bloodTemplate; }

    // Both are replaced by the legacy controller (CharacterAAA).
    virtual void OnAttackStart();
    void DelayedAttackStart();
    void MarchToDefence();
    void StartIdleAnimationAction();
    void RestoreHealth();
    // Once per unit; later calls do nothing.
    virtual void Death();
    bool IsDead() const { return dead_; }

    void PlayAnimation(const std::string& name);
    void SetIsAttacking(bool on);
    void SetParticlesEmission(bool on);
    void EnableAttackParticles();
    void SetDustActive(bool on);
    void EnterAttackAnimation();
    void EnterRunning();
    void PlayHitEffects();
    void UpdateHealthBar();
    // The damage factor against a victim of that type, easy-mode scaling included.
    float DamageFactorAgainst(const Character* victim) const;
    // The one way a weapon hurts a unit: `amount` lives, times the attacker's factor for a Melee blow,
    // landing with the frame's other blows (battle/Damage.h). Returns the lives it takes.
    float TakeDamage(const Character* attacker, float amount, DamageKind kind);

    // Per-frame actions; compared by identity.
    void AttackTick();
    void MoveToDefence();
    void DefendWatch();
    void RunningAnimationAction() {}
    void AttackAnimationAction();
    void IdleAnimationAction() {}

    // Clip events and delayed calls.
    void OnSwordAttackSound();
    void OnGoldMinerAttack();
    void EnableAgent();

    // Order handlers.
    void OnAttackCommand();
    void OnDefendCommand();
    void OnStopCommand();
    void OnStandDown();

    void FindNearestTarget();
    void ScanForEnemies();
    // The think step's share of the target search (TargetPlanner): whether this frame's Update will search
    // (a guess; a wrong one costs only the plan), the inputs read on the main thread, and the search itself,
    // which reads only the grid and writes only this unit's plan, so units may plan on several threads.
    bool WillSearchTarget(float delta) const;
    void PrepareTargetPlan(uint64_t frame);
    void PlanTarget();
    void SummonSkeleton();

    // What a frame's tick did on a worker and left for the main thread (battle/AttackPass).
    struct WorkerTick {
        bool done = false;           // the whole of this frame's tick
        Character* victim = nullptr; // hit for deltaTime * damage
    };
    // This frame's tick when all it does is count the think timer, turn, hit and chase, or think with
    // nothing to show and take the target the think step planned: on a worker, it reads only state nobody
    // writes meanwhile and writes only this unit's own (its timer, target and plan, its and its health
    // bar's rotation, its agent's stop flag and destination) and `tick`. When Tick has more to do (another
    // think, a change of state, a death) it changes nothing and leaves tick.done false.
    // The pass's view of the frame, fixed before the ticks: unit i of the list and where it stands, and the
    // point the health bars face (none without a camera).
    struct PassView {
        const Character* const* units = nullptr;
        const engine::Vector3* positions = nullptr;
        size_t count = 0;
        const engine::Vector3* camera = nullptr;
    };
    void TickOnWorker(const PassView& view, size_t slot, WorkerTick& tick);
    // Before the ticks: this unit is the list's `slot`; written only when it changed.
    void TakePassSlot(size_t slot) {
        if (passSlot_ != slot) passSlot_ = slot;
    }
    // The blow a worker's tick left, dealt on the main thread in unit order.
    void FinishWorkerTick(const WorkerTick& tick);
    // Started as this class, enabled and active: the pass ticks it this frame.
    bool Ticks() const { return ticking_ && isActiveAndEnabled(); }

    // Unit types whose template had no health bar, already named in the log.
    static inline std::set<int32_t> MissingHealthWarned;

    void OnEnable() override;
    // Adds it to (or removes it from) the model's list of unit controllers while it is enabled.
    void ListInModel(bool listed);
    void Start() override;
    // The unit's frame. Not the world's Update: the battle's pass (battle/AttackPass) runs it for every
    // started unit in the order of the model's unit list, after the units' steady share on the workers.
    void Tick();
    void OnDisable() override;
    const engine::MethodTable& Methods() const override;

  protected:
    // At start: the animators, the agent's stopping distance, the health bar, the selection marker and
    // the dust, from the unit's object and children; the current lives become the full lives.
    void FindParts();
    void Subscribe();
    void Unsubscribe();
    // The held target exists and, if it was a unit, has not died.
    bool HasLiveTarget();
    void TakeTarget(engine::Transform* target);
    void Fight(engine::Transform& target);
    void RemoveArcher();
    engine::Routine SummonSkeletonsRoutine();
    void StartSummonSkeletons();
    bool ReadyToSummon();
    void SetSpawning(bool on);
    float StoppingDistance() const;
    bool AgentReady() const;
    void ResumeAgent();
    void StopAgent();
    void SetAgentDestination(const engine::Vector3& point);
    void PlayLegacy(const std::string& clip);

    bool dead_ = false;
    // Set by Character::Start: the pass ticks the unit (a subclass with an Update of its own never is).
    bool ticking_ = false;
    size_t passSlot_ = SIZE_MAX;
    bool AttackTickOnWorker(const PassView& view, size_t slot, WorkerTick& tick);
    // The side whose order events it listens to, kept so that OnDisable leaves the same events.
    enum class Subscription { None, Player, Enemy } subscription_ = Subscription::None;
    engine::Ref<engine::Slider> healthSlider_;
    engine::Ref<engine::Image> healthFill_;
    // The Character of currentTarget, looked up when the target changes.
    engine::HandleId cachedTarget_;
    // The search planned in this frame's think step; FindNearestTarget applies it while nothing it read
    // has changed, and searches afresh otherwise.
    struct TargetPlan {
        uint64_t frame = 0; // Time::frameCount() of the plan; 0: none
        uint64_t stamp = 0; // of the opponents' grid
        size_t removedSeen = 0;
        engine::Vector3 own{0, 0, 0};
        engine::HandleId held;
        bool heldLive = false;
        engine::Vector3 heldAt{0, 0, 0};
        bool keep = false; // the held target is within reach and stays
        uint32_t chosen = 0;
        float proven = 0.0f;
    } targetPlan_;
    bool ApplyTargetPlan(const TargetGrid& opponents, const engine::Vector3& own);
    engine::Ref<Character> targetCharacter_;
    bool targetHadCharacter_ = false;
};

} // namespace pinfolk
