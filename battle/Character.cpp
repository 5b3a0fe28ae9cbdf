/*
 * Runs one unit's life in battle: it follows its side's commands, picks targets, walks, fights,
 * summons and dies. Two method pointers hold its state: `behaviourAction` decides where it goes
 * and whom it hits, `attackAnimAction` what its animation does. A frame is done by Tick on the
 * main thread or by TickOnWorker, which either finishes it or gives up before changing the unit.
 * Target searches may be planned ahead and are used only while their inputs still hold. Blows are
 * queued, and Tick turns lives below 1 into Death.
 */
#include "battle/Character.h"
#include "battle/UnitNames.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "battle/AttackPass.h"
#include "battle/BloodyMesh.h"
#include "battle/CastleVisuals.h"
#include "battle/DestroyAfterTime.h"
#include "battle/GameSounds.h"
#include "battle/SoundsGroup.h"
#include "battle/TargetGrid.h"
#include "battle/TargetPlanner.h"
#include "battle/TemplateSpawner.h"
#include "battle/UnitColors.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

// A live target this near is kept without looking for a closer one.
constexpr float kStickyTargetDistance = 2.0f;
// How near an opponent must come before a defending unit attacks.
constexpr float kWatchDistance = 25.0f;
// An agent with a stopping distance below this gets the default one instead.
constexpr float kMinStoppingDistance = 0.1f;
constexpr float kDefaultStoppingDistance = 2.5f;
constexpr float kBloodHeight = 2.0f;
constexpr float kSkeletonScale = 1.7f;
// A wizard summons only while the frame rate is above this.
constexpr float kSummonFrameRate = 14.0f;
// The time one round of summoning is spread over, whatever the number of skeletons.
constexpr float kSummonSeconds = 4.0f;
constexpr float kSummonPause = 0.5f;
constexpr float kSkeletonAttackDelay = 0.1f;
constexpr float kAgentEnableDelay = 0.11f;

// The behaviour behind a handle whose type is only declared here (the archer, the weapon sprite).
engine::Behaviour* BehaviourOf(engine::HandleId id) {
    auto* object = static_cast<engine::Object*>(engine::HandleTable::Resolve(id));
    return object ? dynamic_cast<engine::Behaviour*>(object) : nullptr;
}

// Compares bit patterns because a planned search holds only for exactly the same input. Unlike ==,
// it tells 0.0 from -0.0 and finds a NaN equal to itself.
bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// Pairs with TargetGrid::Of(!isEnemy), whose flag names the side held in the grid. An enemy unit
// refreshes Of(false) from PlayerTroopObjects; mixing the two up would fill a grid with the wrong
// side.
const GameModel::UnitObjectList& OpponentsOf(bool isEnemy) {
    return isEnemy ? GameModel::PlayerTroopObjects : GameModel::EnemyTroopObjects;
}

} // namespace

// ---- lifecycle ----

void Character::ListInModel(bool listed) {
    if (listed) {
        GameModel::Characters.push_back(this);
        return;
    }
    // Sweeps out handles of units that are gone as well as this one.
    std::erase_if(GameModel::Characters,
                  [this](const engine::Ref<Character>& unit) { return !unit || unit.Get() == this; });
}

// The agent is held off here and switched on by the delayed EnableAgent call that Start makes.
// Until then AgentReady is false and movement orders are dropped.
void Character::OnEnable() {
    ListInModel(true);
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.Get()) a->set_enabled(false);
}

// Both action pointers are cleared, so an attack order given before Start is lost. FindParts must
// run before the summoning and the idle animation, because they work on the animators it collects.
void Character::Start() {
    TargetPlanner::Install();
    AttackPass::Install();
    SetParticlesEmission(false);
    attackAnimAction = nullptr;
    Subscribe();
    behaviourAction = nullptr;

    if (_isEnemy && _useEnemyMaterials)
        for (const auto& ref : _renderers)
            if (engine::RendererComponent* renderer = ref.Get()) renderer->set_sharedMaterial(_enemyMaterial);
    selected = false;

    FindParts();

    if (wizard) StartSummonSkeletons();

    SetIsAttacking(false);
    PlayAnimation(IDLE);
    if (dustParticles) SetDustActive(false);
    Invoke("EnableAgent", kAgentEnableDelay);
    ticking_ = true;
}

// Collects the child parts by name and takes the current `lives` as full health, so lives must
// have their starting value before this runs. Each part is optional; code that uses one checks for
// it.
void Character::FindParts() {
    animators.clear();
    for (engine::Animator* animator : gameObject().GetComponentsInChildren<engine::Animator>())
        animators.emplace_back(animator);

    if (engine::NavMeshAgent* a = agent.Get()) {
        if (a->stoppingDistance() < kMinStoppingDistance) a->set_stoppingDistance(kDefaultStoppingDistance);
        baseStoppingDistance = a->stoppingDistance();
    }

    if (engine::Transform* health = transform().Find(UnitNames::Health)) {
        healthRoot = &health->gameObject();
        if (engine::Transform* bar = health->Find(UnitNames::Healthbar)) {
            healthbar = &bar->gameObject();
            healthSlider_ = bar->gameObject().GetComponent<engine::Slider>();
        }
        // Hidden until a think in AttackTick finds `lives` different from `maxLives`.
        health->gameObject().SetActive(false);
    } else if (MissingHealthWarned.insert(static_cast<int32_t>(UnitType)).second) {
        // The unit fights on without a health bar; its template is named once a unit type.
        engine::Log::Warning("Character " + gameObject().name() + ": no child named \"" +
                             std::string(UnitNames::Health) + "\", so no health bar");
    }
    if (engine::Transform* marker = transform().Find(UnitNames::SelectedMarker)) {
        selectionMarker = &marker->gameObject();
        marker->gameObject().SetActive(false);
    }
    if (engine::Slider* slider = healthSlider_.Get()) {
        slider->set_maxValue(lives);
        if (engine::RectTransform* fill = slider->fillRect())
            healthFill_ = fill->gameObject().GetComponent<engine::Image>();
    }
    maxLives = lives;

    if (engine::Transform* dust = transform().Find("dust"))
        dustParticles = dust->gameObject().GetComponent<engine::ParticleSystem>();
}

// `dead_` is tested again after the behaviour, because AttackTick calls Death for a unit off the
// navigation mesh. The limit is 1, not 0: a unit left with 0.4 lives dies.
void Character::Tick() {
    if (dead_) return;
    if (behaviourAction) (this->*behaviourAction)();
    if (dead_) return;
    if (attackAnimAction) (this->*attackAnimAction)();
    if (lives < 1.0f) Death();
}

void Character::OnDisable() {
    ListInModel(false);
    Unsubscribe();
}

// Invoke and CallMethod find methods by these strings, so an entry must change together with its
// callers, such as Invoke("EnableAgent") in Start.
const engine::MethodTable& Character::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<Character>({
        {"OnAttackStart", &Character::OnAttackStart},
        {"DelayedAttackStart", &Character::DelayedAttackStart},
        {"EnableAgent", &Character::EnableAgent},
        {"EnableAttackParticles", &Character::EnableAttackParticles},
        {UnitNames::OnSwordAttackSound.data(), &Character::OnSwordAttackSound},
        {UnitNames::OnGoldMinerAttack.data(), &Character::OnGoldMinerAttack},
        {"RestoreHealth", &Character::RestoreHealth},
        {"Death", &Character::Death},
    });
    return table;
}

// `subscription_` records which side's events were joined. Unsubscribe goes by it rather than by
// `_isEnemy`, so the unit leaves the same events even if its side was changed in between. The
// first test prevents a double subscription.
void Character::Subscribe() {
    if (subscription_ != Subscription::None) return;
    if (_isEnemy) {
        GameModel::OnEnemyAttack.Subscribe(this, &Character::OnAttackCommand);
        GameModel::OnEnemyDefend.Subscribe(this, &Character::OnDefendCommand);
        GameModel::OnEnemyStop.Subscribe(this, &Character::OnStopCommand);
        subscription_ = Subscription::Enemy;
    } else {
        GameModel::OnPlayerAttack.Subscribe(this, &Character::OnAttackCommand);
        GameModel::OnPlayerDefend.Subscribe(this, &Character::OnDefendCommand);
        GameModel::OnPlayerStop.Subscribe(this, &Character::OnStopCommand);
        GameModel::OnPlayerStandDown.Subscribe(this, &Character::OnStandDown);
        subscription_ = Subscription::Player;
    }
}

void Character::Unsubscribe() {
    if (subscription_ == Subscription::Enemy) {
        GameModel::OnEnemyAttack.Unsubscribe(this, &Character::OnAttackCommand);
        GameModel::OnEnemyDefend.Unsubscribe(this, &Character::OnDefendCommand);
        GameModel::OnEnemyStop.Unsubscribe(this, &Character::OnStopCommand);
    } else if (subscription_ == Subscription::Player) {
        GameModel::OnPlayerAttack.Unsubscribe(this, &Character::OnAttackCommand);
        GameModel::OnPlayerDefend.Unsubscribe(this, &Character::OnDefendCommand);
        GameModel::OnPlayerStop.Unsubscribe(this, &Character::OnStopCommand);
        GameModel::OnPlayerStandDown.Unsubscribe(this, &Character::OnStandDown);
    }
    subscription_ = Subscription::None;
}

// ---- operations other classes call ----

void Character::SetIsEnemy() {
    // Belongs before Start, which chooses the events and the material by this flag. Set later, it
    // would leave the unit listening to the player's commands.
    _isEnemy = true;
    attackCastleTag = "Player Castle";
}

// Switches the behaviour but leaves `attackAnimAction` alone; AttackTick calls EnterRunning itself
// if the unit is not yet in its running state.
void Character::OnAttackStart() {
    behaviourAction = &Character::AttackTick;
    if (dustParticles) SetDustActive(true);
    PlayAnimation(RUNNING);
    SetIsAttacking(false);
}

void Character::DelayedAttackStart() {
    Invoke("OnAttackStart", kSkeletonAttackDelay);
}

void Character::EnableAgent() {
    if (engine::NavMeshAgent* a = agent.Get()) a->set_enabled(true);
}

// ---- orders ----

void Character::OnAttackCommand() {
    OnAttackStart();
}

// Gold collectors ignore the order and go on with what they were doing.
void Character::OnDefendCommand() {
    if (!_goldCollector) MarchToDefence();
}

void Character::OnStopCommand() {
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    StopAgent();
}

// Takes the unit out of the fight without removing its object: the archer and this component go,
// and the figure stays behind in its idle animation.
void Character::OnStandDown() {
    SetParticlesEmission(false);
    StartIdleAnimationAction();
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    StopAgent();
    behaviourAction = nullptr;
    RemoveArcher();
    engine::Destroy(this);
}

// Shooting is ended before the archer is destroyed, so that it can still tidy up after itself. A
// unit without an archer passes through unchanged.
void Character::RemoveArcher() {
    if (engine::Behaviour* shooter = BehaviourOf(_archer.Id())) {
        shooter->CallMethod("ForceStopShooting");
        engine::Destroy(shooter);
    }
}

// ---- target search ----

void Character::TakeTarget(engine::Transform* target) {
    // The target and its cached fields change together. `targetHadCharacter_` tells a target that
    // never held a unit from one whose Character has since been destroyed: the first stays live as
    // long as its transform exists, the second does not.
    currentTarget = target;
    cachedTarget_ = currentTarget.Id();
    targetCharacter_ = target ? target->gameObject().GetComponent<Character>() : nullptr;
    targetHadCharacter_ = static_cast<bool>(targetCharacter_.Id());
}

// May rewrite the cached fields as a side effect, so a call is not a pure question.
bool Character::HasLiveTarget() {
    // Another component may have set currentTarget directly.
    if (currentTarget.Id() != cachedTarget_) TakeTarget(currentTarget.Get());
    if (!currentTarget) return false;
    // A unit that died on the field as a corpse keeps its object but is no longer a target.
    if (targetHadCharacter_) {
        const Character* victim = targetCharacter_.Get();
        if (!victim || victim->dead_) return false;
    }
    return true;
}

void Character::FindNearestTarget() {
    const engine::Vector3 own = transform().position();
    TargetGrid& opponents = TargetGrid::Of(!_isEnemy);
    opponents.Refresh(OpponentsOf(_isEnemy));
    if (ApplyTargetPlan(opponents, own)) return;
    if (HasLiveTarget() && engine::math::Distance(currentTarget->position(), own) <= kStickyTargetDistance)
        return;
    if (const uint32_t chosen = opponents.Nearest(own, kStickyTargetDistance); chosen != TargetGrid::kNone)
        TakeTarget(&opponents.Object(chosen)->transform());
}

// Must match the test in AttackTick, or searches would be planned for the wrong units. With an
// interval of 0.5, a timer at 0.49 and a delta of 0.02 the sum is 0.51, so the unit will search.
bool Character::WillSearchTarget(float delta) const {
    return !dead_ && behaviourAction == &Character::AttackTick && thinkTimer + delta > thinkInterval;
}

// Takes down everything the search depends on: the grid's state, the unit's position and the held
// target. It runs before PlanTarget and does the work that may rewrite the target cache, so
// PlanTarget only reads the grid and writes to the plan.
void Character::PrepareTargetPlan(uint64_t frame) {
    TargetPlan& plan = targetPlan_;
    const TargetGrid& opponents = TargetGrid::Of(!_isEnemy);
    plan.frame = frame;
    plan.stamp = opponents.stamp();
    plan.removedSeen = opponents.removedCount();
    plan.own = transform().position();
    plan.heldLive = HasLiveTarget();
    plan.held = currentTarget.Id();
    plan.heldAt = plan.heldLive ? currentTarget->position() : engine::Vector3{0, 0, 0};
    plan.keep = plan.heldLive && engine::math::Distance(plan.heldAt, plan.own) <= kStickyTargetDistance;
}

// With `keep` set, `chosen` and `proven` retain values from an earlier plan, so whoever reads the
// plan must test `keep` first.
void Character::PlanTarget() {
    TargetPlan& plan = targetPlan_;
    if (plan.keep) return;
    plan.chosen = TargetGrid::Of(!_isEnemy).Nearest(plan.own, kStickyTargetDistance, &plan.proven);
}

// True means that the plan answered the search, even if it found nobody and the old target stays;
// false sends FindNearestTarget on to search for itself.
bool Character::ApplyTargetPlan(const TargetGrid& opponents, const engine::Vector3& own) {
    TargetPlan& plan = targetPlan_;
    if (plan.frame != engine::Time::frameCount()) return false;
    // A plan is used up by the first attempt, whether it holds or not.
    plan.frame = 0;
    const bool live = HasLiveTarget();
    if (plan.held != currentTarget.Id() || plan.heldLive != live || !SameBits(plan.own, own)) return false;
    // The held target may have moved since the plan was made, which could change whether it is
    // near enough to keep.
    if (live && !SameBits(plan.heldAt, currentTarget->position())) return false;
    if (plan.keep) return true;
    // Only a plan that searched depends on the grid: a change among the opponents within `proven`
    // of the unit could mean another nearest one. A kept target needs no such check.
    if (!opponents.UnchangedWithin(plan.stamp, plan.removedSeen, own, plan.proven)) return false;
    if (plan.chosen != TargetGrid::kNone) TakeTarget(&opponents.Object(plan.chosen)->transform());
    return true;
}

void Character::ScanForEnemies() {
    const engine::Vector3 own = transform().position();
    TargetGrid& opponents = TargetGrid::Of(!_isEnemy);
    opponents.Refresh(OpponentsOf(_isEnemy));
    // With nobody near, the old target is forgotten and the unit stays on watch.
    if (!opponents.AnyWithin(own, kWatchDistance)) {
        currentTarget.Reset();
        return;
    }
    // Not the nearest: the first listed unit alive, or else the last one listed.
    if (!HasLiveTarget()) {
        // The choice need not be close. It only gives AttackTick somewhere to go until its next
        // think looks for the nearest; DefendWatch clears the timer after this scan, so that is a
        // full interval later.
        uint32_t last = TargetGrid::kNone;
        for (uint32_t i = 0; i < opponents.size(); ++i) {
            if (!opponents.Listed(i)) continue;
            last = i;
            if (opponents.Alive(i)) break;
        }
        if (last != TargetGrid::kNone) TakeTarget(&opponents.Object(last)->transform());
    }
    OnAttackStart();
}

// ---- per-frame actions ----

void Character::AttackTick() {
    thinkTimer += engine::Time::deltaTime();
    const engine::Vector3 own = transform().position();
    // Aims the bar at the camera's mirror image through the unit, so its forward axis points away
    // from the camera. For a unit at (1, 0, 0) and a camera at (0, 0, -10) the point is (2, 0,
    // 10).
    if (engine::GameObject* health = healthRoot.Get())
        if (const engine::Camera* camera = engine::Camera::main())
            health->transform().LookAt(2.0f * own - camera->transform().position());

    if (thinkTimer > thinkInterval) {
        const engine::NavMeshAgent* a = agent.Get();
        // A unit that cannot stand on the navigation mesh could never move or reach anyone, so it
        // dies instead of lingering in the troop lists.
        if (!a || !a->isOnNavMesh()) {
            Death();
            return;
        }
        FindNearestTarget();
        if (lives != maxLives) {
            if (engine::GameObject* health = healthRoot.Get(); health && !health->activeSelf())
                health->SetActive(true);
            UpdateHealthBar();
        }
        // Cleared rather than reduced by the interval, so a long frame causes one think and not
        // several in a row.
        thinkTimer = 0.0f;
    }

    if (!HasLiveTarget()) return;
    engine::Transform& target = *currentTarget.Get();
    const engine::Vector3 targetPosition = target.position();
    const float distance = engine::math::Distance(targetPosition, own);
    // With a `minAttackDistance` of 10 and a stopping distance of 2.5, a target at 2 is fought,
    // and those at 6 and 12 are run towards. In the inner zone a summoning wizard is not resumed
    // and does not switch to running.
    if (distance < minAttackDistance) {
        if (!isSummoning) ResumeAgent();
        SetAgentDestination(targetPosition);
        if (distance <= StoppingDistance())
            Fight(target);
        else if (!isSummoning && attackAnimAction != &Character::RunningAnimationAction)
            EnterRunning();
        return;
    }
    if (attackAnimAction != &Character::RunningAnimationAction) EnterRunning();
    SetAgentDestination(targetPosition);
}

// Does the frame on a worker only if it touches nothing beyond this unit and its agent. Leaving
// `tick.done` false hands the frame to the main thread, where Tick runs it from the start, so each
// early return must come before the first change to the unit.
void Character::TickOnWorker(const PassView& view, size_t slot, WorkerTick& tick) {
    tick = {};
    if (!Ticks() || dead_ || lives < 1.0f || slot >= view.count || view.units[slot] != this) return;
    // The animation actions that do nothing; the legacy one plays clips and draws random numbers.
    if (attackAnimAction == &Character::AttackAnimationAction) {
        if (animators.empty() && !engine::Alive(_archer.Id())) return;
    } else if (attackAnimAction && attackAnimAction != &Character::RunningAnimationAction &&
               attackAnimAction != &Character::IdleAnimationAction) {
        return;
    }
    if (behaviourAction == &Character::AttackTick) {
        if (!AttackTickOnWorker(view, slot, tick)) return;
    } else if (behaviourAction == &Character::DefendWatch) {
        // Worked out in a local first: if the scan is due, Tick adds the same delta itself, and
        // storing it here would count it twice.
        const float timer = thinkTimer + engine::Time::deltaTime();
        if (timer > thinkInterval) return;
        thinkTimer = timer;
    } else if (behaviourAction == &Character::MoveToDefence) {
        // The frame of arrival stops the agent and changes animation, so MoveToDefence handles it
        // on the main thread.
        if (engine::math::Distance(defencePoint, view.positions[slot]) < StoppingDistance() + 1.0f) return;
        SetAgentDestination(defencePoint);
    } else if (behaviourAction) {
        return;
    }
    tick.done = true;
}

// Works in two halves: the first only reads and may give up, the second writes and cannot fail. A
// new condition that returns false belongs in the first half, or Tick would repeat a frame that is
// already partly done.
bool Character::AttackTickOnWorker(const PassView& view, size_t slot, WorkerTick& tick) {
    const float timer = thinkTimer + engine::Time::deltaTime();
    // HasLiveTarget without its refresh of the cache, which only the main thread may do.
    if (currentTarget.Id() != cachedTarget_) return false;
    engine::Transform* target = currentTarget.Get();
    const Character* unitTarget = targetCharacter_.Get();
    bool hadUnit = targetHadCharacter_;
    const engine::Vector3 own = view.positions[slot];
    // Where a target stands, read from the pass's view; false when only the main thread may work it out.
    const auto standing = [&](const engine::Transform& at, const Character* unit, engine::Vector3& out) {
        if (unit) {
            // A slot number may be left from another frame's list, so it counts only if the view
            // has this very unit there.
            if (unit->passSlot_ >= view.count || view.units[unit->passSlot_] != unit) return false;
            out = view.positions[unit->passSlot_];
            return true;
        }
        // A child's position is worked out into caches of its own: only a root is read from here.
        if (at.parent()) return false;
        out = at.position();
        return true;
    };
    const bool think = timer > thinkInterval;
    bool retarget = false;
    if (think) {
        // The plain think: on the mesh, nothing for the health bar to show, and the search that the think
        // step planned (TargetPlanner) still holds, as FindNearestTarget would find.
        const engine::NavMeshAgent* a = agent.Get();
        // Each of these cases needs the main thread: a unit off the mesh dies, and a wounded one
        // has its health bar shown and updated.
        if (!a || !a->isOnNavMesh() || lives != maxLives) return false;
        const TargetGrid& opponents = TargetGrid::Of(!_isEnemy);
        const TargetPlan& plan = targetPlan_;
        if (plan.frame != engine::Time::frameCount() || !opponents.Current(OpponentsOf(_isEnemy)))
            return false;
        // The same rule as in HasLiveTarget, written out on local copies.
        const bool heldLive = target && (!hadUnit || (unitTarget && !unitTarget->dead_));
        if (plan.held != currentTarget.Id() || plan.heldLive != heldLive || !SameBits(plan.own, own))
            return false;
        if (heldLive) {
            engine::Vector3 at;
            if (!standing(*target, hadUnit ? unitTarget : nullptr, at) || !SameBits(plan.heldAt, at))
                return false;
        }
        if (!plan.keep) {
            if (!opponents.UnchangedWithin(plan.stamp, plan.removedSeen, own, plan.proven)) return false;
            if (plan.chosen != TargetGrid::kNone) {
                engine::GameObject* chosen = opponents.Object(plan.chosen);
                if (!chosen) return false;
                target = &chosen->transform();
                unitTarget = target->gameObject().GetComponent<Character>();
                hadUnit = unitTarget != nullptr;
                retarget = true;
            }
        }
    }
    // Judged again because the plan may have put a new target in place of the held one.
    bool live = target != nullptr;
    if (live && hadUnit) live = unitTarget && !unitTarget->dead_;
    engine::Vector3 targetPosition{0, 0, 0};
    float distance = 0.0f;
    bool fight = false;
    if (live) {
        if (!standing(*target, hadUnit ? unitTarget : nullptr, targetPosition)) return false;
        distance = engine::math::Distance(targetPosition, own);
        if (distance < minAttackDistance) {
            fight = distance <= StoppingDistance();
            // Starting to fight or to run plays sounds or clips and draws random numbers, so the
            // frame of such a change goes to Tick. Only a unit already in the right animation
            // state continues here.
            if (fight && attackAnimAction != &Character::AttackAnimationAction) return false;
            if (!fight && !isSummoning && attackAnimAction != &Character::RunningAnimationAction)
                return false;
        } else if (attackAnimAction != &Character::RunningAnimationAction) {
            return false;
        }
    }

    if (think) {
        // Marks the plan as used, as ApplyTargetPlan does.
        targetPlan_.frame = 0;
        if (retarget) TakeTarget(target);
    }
    thinkTimer = think ? 0.0f : timer;
    if (engine::GameObject* health = healthRoot.Get(); health && view.camera)
        health->transform().LookAt(2.0f * own - *view.camera);
    if (!live) return true;
    if (distance < minAttackDistance && !isSummoning) ResumeAgent();
    SetAgentDestination(targetPosition);
    if (fight) {
        transform().LookAt({targetPosition.x, own.y, targetPosition.z});
        // The blow is only noted here, since it concerns another unit; FinishWorkerTick deals it
        // later.
        tick.victim = targetCharacter_.Get();
    }
    return true;
}

// `damage` is per second: 20 with a delta of 0.05 takes 1 life this frame, before the attacker's
// factor. The formula must stay equal to the one in Fight, or a blow would depend on which thread
// ran the frame.
void Character::FinishWorkerTick(const WorkerTick& tick) {
    if (tick.victim) tick.victim->TakeDamage(this, engine::Time::deltaTime() * damage, DamageKind::Melee);
}

// Each side marches to its own castle's defence point. Without one the unit logs a line and keeps
// its present behaviour.
void Character::MarchToDefence() {
    const engine::Transform* anchor = nullptr;
    if (_isEnemy) {
        if (const EnemyCastleVisuals* castle = EnemyCastleVisuals::Instance)
            anchor = castle->DefensePosOpponent.Get();
    } else {
        if (const PlayerCastleVisuals* castle = PlayerCastleVisuals::Instance)
            anchor = castle->DefensePosPlayer.Get();
    }
    if (!anchor) {
        engine::Log::Warning(gameObject().name() + ": no castle defence position to march to");
        return;
    }
    defencePoint = anchor->position();
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    // Spreads the units over a square centred on the anchor: with a scatter of 10, a random value
    // of 0 gives +5, 0.5 gives 0 and 1 gives -5.
    defencePoint.x += defenceScatter * 0.5f - r1 * defenceScatter;
    defencePoint.z += defenceScatter * 0.5f - r2 * defenceScatter;
    SetIsAttacking(false);
    ResumeAgent();
    behaviourAction = &Character::MoveToDefence;
}

void Character::MoveToDefence() {
    SetAgentDestination(defencePoint);
    // The extra unit of margin lets units arrive although others crowd the spot: with a stopping
    // distance of 2.5 they count as there when closer than 3.5.
    if (engine::math::Distance(defencePoint, transform().position()) >= StoppingDistance() + 1.0f) return;

    const engine::Transform* facing = nullptr;
    if (_isEnemy) {
        if (const PlayerCastleVisuals* castle = PlayerCastleVisuals::Instance)
            facing = castle->DefensePosPlayer.Get();
    } else {
        if (const EnemyCastleVisuals* castle = EnemyCastleVisuals::Instance)
            facing = castle->DefensePosOpponent.Get();
    }
    if (facing) {
        transform().LookAt(facing->position());
        // LookAt may tilt the unit towards a higher or lower point; keeping only the turn about
        // the vertical axis stands it upright again.
        transform().set_eulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
    }
    if (dustParticles) SetDustActive(false);
    behaviourAction = &Character::DefendWatch;
    StopAgent();
    SetIsAttacking(false);
    PlayAnimation(IDLE);
}

// Looks for opponents once per think interval, not every frame. The scan may switch the unit to
// AttackTick, which then starts with a cleared timer.
void Character::DefendWatch() {
    thinkTimer += engine::Time::deltaTime();
    if (thinkTimer <= thinkInterval) return;
    ScanForEnemies();
    thinkTimer = 0.0f;
}

// ---- fight ----

float Character::DamageFactorAgainst(const Character* victim) const {
    // Starts from the factor for the victim's unit type, or 1 if none is listed. Outside easy mode
    // that is the result.
    float factor = 1.0f;
    if (victim)
        if (const float* f = _unitDamageFactors.Find(victim->UnitType)) factor = *f;
    if (!GameModel::EasyMode) return factor;

    const auto players = static_cast<int32_t>(GameModel::PlayerTroops.size());
    const auto enemies = static_cast<int32_t>(GameModel::EnemyTroops.size());
    const bool few = players < GameModel::FewTroopsThreshold;
    const bool none = players < GameModel::NoTroopsThreshold;
    // The bands overlap and their factors multiply. Leaving `few` and `none` aside, with 9 player
    // units against 2 enemies an enemy's factor is 3 * 1.2 = 3.6 and a player's is 0.5 * 0.8 =
    // 0.4.
    if (_isEnemy) {
        if (few) factor *= 0.3f;
        if (none) factor *= 0.15f;
        if (players >= 5 && enemies <= 2) factor *= 3.0f;
        if (players >= 9) factor *= 1.2f;
        if (players <= 2) factor *= 0.5f;
    } else {
        if (few) factor *= 3.5f;
        if (none) factor *= 4.0f;
        // This choice always applies to a player's unit. With 2 player units against 4 enemies it
        // gives 3.5, and the last line makes that 3.5 * 1.5 = 5.25.
        if (players <= 3)
            factor *= enemies < 4 ? 0.5f : 3.5f;
        else
            factor *= 0.5f;
        if (players >= 9) factor *= 0.8f;
        if (players <= 2) factor *= 1.5f;
    }
    return factor;
}

// Called on the victim, but the factor comes from the attacker. Arrow, blast and attackerless
// damage is queued as given. The result is the amount queued, which may exceed the lives the
// victim has left.
float Character::TakeDamage(const Character* attacker, float amount, DamageKind kind) {
    if (kind == DamageKind::Melee && attacker) amount = attacker->DamageFactorAgainst(this) * amount;
    Damage::Queue(*this, amount);
    return amount;
}

void Character::Fight(engine::Transform& target) {
    const engine::Vector3 own = transform().position();
    const engine::Vector3 targetPosition = target.position();
    // Aims at the unit's own height so that it turns without leaning.
    transform().LookAt({targetPosition.x, own.y, targetPosition.z});
    if (Character* victim = targetCharacter_.Get())
        victim->TakeDamage(this, engine::Time::deltaTime() * damage, DamageKind::Melee);
    if (attackAnimAction != &Character::AttackAnimationAction) EnterAttackAnimation();
}

// ---- animation states ----

void Character::PlayAnimation(const std::string& name) {
    // Animators take precedence; the legacy Animation plays only on a unit that has none.
    // Restarting at time 0 means that a repeated call begins the clip again.
    if (!animators.empty()) {
        for (const auto& ref : animators)
            if (engine::Animator* animator = ref.Get()) animator->Play(name, 0, 0.0f);
        return;
    }
    if (engine::Animation* animation = _animation.Get()) animation->Play(name);
}

// ATTACKING serves both as the Animator's flag and as the legacy clip's name, and PlayHitEffects
// may change it. The flag has to be cleared under the name it was set with, or the old one would
// stay on.
void Character::SetIsAttacking(bool on) {
    for (const auto& ref : animators)
        if (engine::Animator* animator = ref.Get()) animator->SetBool(ATTACKING, on);
}

void Character::SetParticlesEmission(bool on) {
    for (const auto& ref : _particles)
        if (engine::ParticleSystem* particles = ref.Get()) {
            particles->emission.enabled = on;
            particles->Play();
        }
}

void Character::EnableAttackParticles() {
    SetParticlesEmission(true);
}

void Character::SetDustActive(bool on) {
    if (engine::ParticleSystem* dust = dustParticles.Get()) dust->gameObject().SetActive(on);
}

// PlayHitEffects comes first because it may choose a new ATTACKING name, which the flag or clip
// below then uses.
void Character::EnterAttackAnimation() {
    attackAnimAction = &Character::AttackAnimationAction;
    PlayHitEffects();
    if (!animators.empty())
        SetIsAttacking(true);
    else
        PlayLegacy(ATTACKING);
    IsAttacking = true;
    if (engine::ParticleSystem* dust = dustParticles.Get(); dust && dust->isPlaying()) dust->Stop();
    Invoke("EnableAttackParticles", _particlesDelay);
}

void Character::PlayHitEffects() {
    if (GameSounds* sounds = GameSounds::Instance)
        sounds->PlayAttackSound(_attackSoundsGroupA, _attackSoundsPitch);
    // The first attack is made with a clean weapon; from the second on it is bloody.
    if (hitCount >= 1) {
        if (engine::Behaviour* weapon = BehaviourOf(_randomMeleeWeapon.Id())) weapon->CallMethod("SetBloody");
        for (const auto& ref : _bloodyMeleeMeshes)
            if (BloodyMesh* mesh = ref.Get()) mesh->SetBloody();
    }
    // The upper bound is excluded, so three names give an index of 0, 1 or 2. An empty list leaves
    // the name as it is.
    if (!_attackingAnimNames.empty())
        ATTACKING = _attackingAnimNames[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(_attackingAnimNames.size())))];
    ++hitCount;
}

void Character::AttackAnimationAction() {
    if (_debug)
        engine::Log::Info("AttackAnimationAction" + std::to_string(engine::Time::timeSinceLevelLoad()));
    // Only a legacy unit without an archer repeats its clip here; each time it ends, the effects
    // and the particle delay start over.
    if (!animators.empty() || engine::Alive(_archer.Id())) return;
    engine::Animation* animation = _animation.Get();
    if (!animation || animation->isPlaying()) return;
    PlayHitEffects();
    animation->Play(ATTACKING);
    Invoke("EnableAttackParticles", _particlesDelay);
}

void Character::EnterRunning() {
    attackAnimAction = &Character::RunningAnimationAction;
    if (!animators.empty()) {
        SetIsAttacking(false);
    } else if (engine::Animation* animation = _animation.Get()) {
        animation->Play(RUNNING);
        // A random start time keeps units that set off together from running in step.
        if (engine::AnimationState* state = (*animation)[RUNNING])
            state->set_time(engine::Random::Range(0.0f, 1.0f));
    }
    SetParticlesEmission(false);
    IsAttacking = false;
    if (engine::ParticleSystem* dust = dustParticles.Get(); dust && !dust->isPlaying()) dust->Play();
}

// Leaves the unit in a state that plays nothing further; AttackTick brings it out again through
// EnterRunning or Fight.
void Character::StartIdleAnimationAction() {
    SetParticlesEmission(false);
    attackAnimAction = &Character::IdleAnimationAction;
    if (!animators.empty()) {
        SetIsAttacking(false);
        PlayAnimation(IDLE);
    } else {
        PlayLegacy(IDLE);
    }
    if (engine::ParticleSystem* dust = dustParticles.Get(); dust && dust->isPlaying()) dust->Stop();
    IsAttacking = false;
}

void Character::PlayLegacy(const std::string& clip) {
    if (engine::Animation* animation = _animation.Get()) animation->Play(clip);
}

// ---- health ----

void Character::UpdateHealthBar() {
    if (engine::Slider* slider = healthSlider_.Get()) slider->set_value(lives);
    if (engine::Image* fill = healthFill_.Get())
        fill->set_color(_isEnemy ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 1, 1));
}

// The random part is drawn between the present and the full lives, not from what is missing. With
// 20 of 100 lives the result is at least 20 + 20 + 10 = 50 and is capped at 100; from 45 up it is
// always 100.
void Character::RestoreHealth() {
    const float r = engine::Random::Range(lives, maxLives);
    lives = std::min(maxLives, lives + r + 10.0f);
    UpdateHealthBar();
}

// Can be reached from Tick, from AttackTick and by name, so `dead_` makes sure that the kill is
// counted and the blood and body are created once. Both actions are cleared so that nothing more
// runs for this unit.
void Character::Death() {
    if (dead_) return;
    dead_ = true;
    behaviourAction = nullptr;
    attackAnimAction = nullptr;

    engine::Transform& self = transform();
    const engine::Vector3 position = self.position();
    const engine::Quaternion rotation = self.rotation();
    const engine::Vector3 bloodAt{position.x, position.y + kBloodHeight, position.z};
    if (_useBlood) {
        if (bloodTemplate)
            engine::Instantiate(bloodTemplate, bloodAt, rotation);
        else
            TemplateSpawner::Spawn("Game/BloodRedDarker", bloodAt);
    }
    if (GameSounds* sounds = GameSounds::Instance) sounds->PlaySplatSounds(position);
    if (_isEnemy) {
        ++BattleOutcome::enemiesKilled;
        // Leaving the troop list ends the unit's part in the battle, even if its object remains as
        // a corpse.
        GameModel::RemoveEnemyTroop(self);
    } else {
        GameModel::RemovePlayerTroop(self);
    }
    if (ragdollTemplate) {
        if (engine::GameObject* body = engine::Instantiate(ragdollTemplate, position, rotation)) {
            if (UnitColors* colors = body->GetComponent<UnitColors>()) colors->IsEnemy = _isEnemy;
            // The body is the unit's size and keeps the colour it wore.
            body->transform().set_localScale(self.lossyScale());
            if (!_renderers.empty())
                if (const engine::RendererComponent* worn = _renderers.front().Get())
                    for (engine::RendererComponent* part :
                         body->GetComponentsInChildren<engine::RendererComponent>())
                        part->set_sharedMaterial(worn->sharedMaterial());
        }
    }
    // Without a death clip the whole object goes at once. With one, the object stays to play it,
    // loses its archer and this component, and is left to DestroyAfterTime.
    if (DEATH.empty()) {
        engine::Destroy(&gameObject());
        return;
    }
    StopAgent();
    PlayLegacy(DEATH);
    // A corpse must not go on shooting.
    RemoveArcher();
    gameObject().AddComponent<DestroyAfterTime>();
    engine::Destroy(this);
}

// ---- wizard ----

void Character::StartSummonSkeletons() {
    StartCoroutine(SummonSkeletonsRoutine());
}

// A wizard summons only if the frame rate can bear more units and it is not in a fight: its first
// animator is not attacking, and its target, if any, is at least `minAttackDistance` away.
bool Character::ReadyToSummon() {
    if (FrameRate::fps <= kSummonFrameRate) return false;
    if (!animators.empty())
        if (const engine::Animator* first = animators.front().Get(); first && first->GetBool("Attacking"))
            return false;
    if (!HasLiveTarget()) return true;
    return engine::math::Distance(currentTarget->position(), transform().position()) >= minAttackDistance;
}

void Character::SetSpawning(bool on) {
    if (animators.empty()) return;
    if (engine::Animator* first = animators.front().Get()) first->SetBool("Spawning", on);
}

// Repeats for the unit's life. With 4 skeletons a round lasts 0.5 + 4 * 1 + 0.5 = 5 seconds,
// followed by the waiting time. The effect is looked up anew after each wait because it may be
// gone by then.
engine::Routine Character::SummonSkeletonsRoutine() {
    if (engine::ParticleSystem* effect = spawnEffect.Get()) effect->Stop();
    for (;;) {
        while (!ReadyToSummon())
            co_await engine::Seconds{newSkeletonsWaitTime};
        // Set before the agent is stopped, since AttackTick would otherwise resume it for a nearby
        // target. Clearing it at the end lets the wizard move again.
        isSummoning = true;
        StopAgent();
        SetSpawning(true);
        co_await engine::Seconds{kSummonPause};

        if (engine::ParticleSystem* effect = spawnEffect.Get()) effect->Play();
        for (int32_t i = 0; i < skeletonAmount; ++i) {
            SummonSkeleton();
            co_await engine::Seconds{kSummonSeconds / static_cast<float>(skeletonAmount)};
        }
        if (engine::ParticleSystem* effect = spawnEffect.Get()) effect->Stop();
        co_await engine::Seconds{kSummonPause};

        isSummoning = false;
        SetSpawning(false);
        co_await engine::Seconds{newSkeletonsWaitTime};
    }
}

void Character::SummonSkeleton() {
    const engine::Transform* at = _skeletonSpawnPos.Get();
    if (!skeleton || !at) {
        engine::Log::Warning(gameObject().name() +
                             ": a wizard needs a skeleton template and a spawn position");
        return;
    }
    engine::GameObject* summoned =
        engine::Instantiate(skeleton, at->position(), engine::Quaternion(1, 0, 0, 0));
    if (!summoned) return;
    summoned->transform().set_localScale({kSkeletonScale, kSkeletonScale, kSkeletonScale});
    // Joining the summoner's troop list makes the skeleton a possible target for the other side.
    if (_isEnemy)
        GameModel::AddEnemyTroop(summoned->transform());
    else
        GameModel::AddPlayerTroop(summoned->transform());
    if (Character* unit = summoned->GetComponent<Character>()) {
        // The attack order is delayed because the skeleton's own Start clears `behaviourAction`.
        // The side, in contrast, is set at once, since Start reads it.
        unit->DelayedAttackStart();
        if (_isEnemy) unit->SetIsEnemy();
    }
    // As the enemy's spawn points mark their units: the battle screen counts the sides by tag.
    if (_isEnemy) {
        summoned->set_tag("Enemy");
        if (UnitColors* colors = summoned->GetComponent<UnitColors>()) colors->IsEnemy = true;
    }
}

// ---- clip events and sounds ----

void Character::OnSwordAttackSound() {
    if (GameSounds* sounds = GameSounds::Instance) sounds->PlaySwordSounds(transform().position());
}

void Character::OnGoldMinerAttack() {
    if (_goldMiningSounds) _goldMiningSounds->PlayRandomSound();
}

// ---- agent ----

float Character::StoppingDistance() const {
    // If the agent is gone, the distance remembered by FindParts is used.
    const engine::NavMeshAgent* a = agent.Get();
    return a ? a->stoppingDistance() : baseStoppingDistance;
}

// Each order to the agent passes this test, so one given too early or off the mesh is dropped
// without notice. For destinations that does little harm: AttackTick and MoveToDefence send theirs
// again every frame.
bool Character::AgentReady() const {
    const engine::NavMeshAgent* a = agent.Get();
    return a && a->enabled() && a->isOnNavMesh();
}

void Character::ResumeAgent() {
    if (AgentReady()) agent->Resume();
}

void Character::StopAgent() {
    if (AgentReady()) agent->Stop();
}

void Character::SetAgentDestination(const engine::Vector3& point) {
    if (AgentReady()) agent->SetDestination(point);
}

} // namespace pinfolk
