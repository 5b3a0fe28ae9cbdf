/*
 * Drives one unit through a member-function pointer: Update calls behaviourAction, and methods
 * change state by storing another action there. A collector cycles through MoveToGold, Dig and
 * MoveToGate until StopMining turns it into a fighter; AttackTick then chooses between an enemy in
 * range, the castle and standing still. attackAnimAction records the animation state entered last,
 * so that AttackTick does not enter it again. Start subscribes the unit to its side's orders and
 * puts it in the shared GameModel lists; OnDisable and Death undo this between them. Delivered
 * gold goes to EnemySpawner, CharacterManager or GameModel, depending on the side and on whether a
 * manager exists.
 */
#include "battle/CharacterAAA.h"
#include "battle/UnitNames.h"

#include <algorithm>
#include <limits>

#include "battle/Castle.h"
#include "battle/CastleVisuals.h"
#include "battle/CharacterManager.h"
#include "battle/EnemySpawner.h"
#include "battle/GameSounds.h"
#include "battle/GoldResource.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/widgets/Slider.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

constexpr const char* kRunning = "Running";
constexpr const char* kAttacking = "Attacking";
constexpr const char* kIdle = "Idle";
constexpr float kDieEffectHeight = 4.0f;

// Compares addresses, so an empty entry, whose Get() is null, cannot match a unit.
bool Listed(const GameModel::UnitList& list, const engine::Transform& unit) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<engine::Transform>& r) { return r.Get() == &unit; });
}

// Duplicates of the unit go in one pass, and a unit that is not listed leaves the list unchanged.
void Unlist(GameModel::UnitList& list, const engine::Transform& unit) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const engine::Ref<engine::Transform>& r) { return r.Get() == &unit; }),
               list.end());
}

} // namespace

// ---- lifecycle ----

void CharacterAAA::Start() {
    EnterRunning();
    SubscribeOrders();
    ListWithSide();
    TakeCastleGate();
    // The collector test comes first because a miner must not take up the army's order; StopMining
    // makes the same choice between attack and defence later.
    if (_goldCollector)
        StartMining();
    else if (ArmyAttacking())
        OnAttackStart();
    else
        MarchToDefence();
    selected = false;
    // With the default of 2 this gives 6, to which AttackTick adds the castle piece's size. It
    // multiplies in place, so running Start twice would triple it again.
    castleStoppingDistance *= 3.0f;

    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    FindParts();
    PickStartCastle();
    if (wizard) StartSummonSkeletons();
}

void CharacterAAA::Update() {
    if (dead_) return;
    if (behaviourAction) (this->*behaviourAction)();
    // If the action led to Death, the unit is already handed to Destroy, so the dust and the life
    // check are skipped.
    if (dead_) return;
    UpdateDust();
    // The limit is 1, not 0: a unit left with 0.6 lives dies in this frame.
    if (lives < 1.0f) Death();
}

void CharacterAAA::OnDisable() {
    ListInModel(false);
    UnsubscribeOrders();
}

const engine::MethodTable& CharacterAAA::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<CharacterAAA>({
        {UnitNames::OnSwordAttackSound.data(), &CharacterAAA::OnSwordAttackSound},
        {UnitNames::OnGoldMinerAttack.data(), &CharacterAAA::OnGoldMinerAttack},
        {"OnAttackStart", &CharacterAAA::OnAttackStart},
        {"StartMining", &CharacterAAA::StartMining},
    });
    return table;
}

void CharacterAAA::SubscribeOrders() {
    // orders_ remembers which side's events hold this unit, so a second call adds no duplicate
    // handlers.
    if (orders_ != Side::None) return;
    if (_isEnemy) {
        GameModel::OnEnemyAttack.Subscribe(this, &CharacterAAA::OnAttackCommand);
        GameModel::OnEnemyDefend.Subscribe(this, &CharacterAAA::OnDefendCommand);
        orders_ = Side::Enemy;
    } else {
        GameModel::OnPlayerAttack.Subscribe(this, &CharacterAAA::OnAttackCommand);
        GameModel::OnPlayerDefend.Subscribe(this, &CharacterAAA::OnDefendCommand);
        orders_ = Side::Player;
    }
}

// Goes by orders_ rather than _isEnemy, so the handlers come off the events they were added to
// even if _isEnemy has changed since. Resetting to None makes a repeated call do nothing and lets
// SubscribeOrders work again.
void CharacterAAA::UnsubscribeOrders() {
    if (orders_ == Side::Enemy) {
        GameModel::OnEnemyAttack.Unsubscribe(this, &CharacterAAA::OnAttackCommand);
        GameModel::OnEnemyDefend.Unsubscribe(this, &CharacterAAA::OnDefendCommand);
    } else if (orders_ == Side::Player) {
        GameModel::OnPlayerAttack.Unsubscribe(this, &CharacterAAA::OnAttackCommand);
        GameModel::OnPlayerDefend.Unsubscribe(this, &CharacterAAA::OnDefendCommand);
    }
    orders_ = Side::None;
}

void CharacterAAA::ListWithSide() {
    engine::Transform& self = transform();
    // CharacterManager adds the units it makes to PlayerTroops itself; without this check such a
    // unit could be listed twice.
    const bool listed = Listed(_isEnemy ? GameModel::EnemyTroops : GameModel::PlayerTroops, self);
    if (!listed) {
        if (_isEnemy)
            GameModel::AddEnemyTroop(self);
        else
            GameModel::AddPlayerTroop(self);
    }
    GameModel::UnitList& miners = _isEnemy ? GameModel::EnemyMiners : GameModel::PlayerMiners;
    if (_goldCollector && !Listed(miners, self)) miners.emplace_back(&self);
}

bool CharacterAAA::ArmyAttacking() const {
    return (_isEnemy ? GameModel::EnemyOrder : GameModel::PlayerOrder) == ArmyOrder::Attack;
}

// ---- orders ----

void CharacterAAA::OnAttackCommand() {
    // An order skipped while mining is not lost: StopMining reads the army's current order and
    // follows it then.
    if (!_goldCollector) OnAttackStart();
}

void CharacterAAA::OnDefendCommand() {
    if (!_goldCollector) MarchToDefence();
}

void CharacterAAA::OnAttackStart() {
    behaviourAction = As(&CharacterAAA::AttackTick);
    FindNearestCastle();
    if (engine::NavMeshAgent* a = agent.Get()) {
        engine::Log::Info("agent = " + a->ToString());
        a->set_stoppingDistance(baseStoppingDistance + 2.0f);
    }
    if (dustParticles) SetDustActive(true);
    PlayAnimation(kRunning);
    SetIsAttacking(false);
}

// ---- gold mining ----

GoldResource* CharacterAAA::Pile() const {
    GoldResource* pile = _targetGoldResource.Get();
    // A used-up pile counts as no pile, so MoveToGold and Dig need one null test for both cases.
    return pile && !pile->IsUsedUp() ? pile : nullptr;
}

void CharacterAAA::ShowBucket() {
    if (ResourceBucketVisuals* bucket = _resourceBucket.Get()) bucket->SetFillPercent(bucketFill);
}

// bucketFill is kept, so a miner whose pile ran out at 0.4 carries on from 0.4 at the next one.
void CharacterAAA::StartMining() {
    behaviourAction = As(&CharacterAAA::MoveToGold);
    ResumeAgent();
    PlayAnimation(kRunning);
    SetIsAttacking(false);
    FindNearestGold();
}

void CharacterAAA::FindNearestGold() {
    const engine::Vector3 own = transform().position();
    // Infinity lets the first usable pile win. If none is usable, _targetGoldResource keeps its
    // old value.
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& ref : GameModel::GoldResources) {
        GoldResource* pile = ref.Get();
        if (!pile || pile->IsUsedUp()) continue;
        const float distance = engine::math::Distance(pile->transform().position(), own);
        if (distance < nearest) {
            nearest = distance;
            _targetGoldResource = pile;
        }
    }
}

void CharacterAAA::MoveToGold() {
    if (GoldResource* pile = Pile()) {
        if (!agent) return;
        const engine::Vector3 at = pile->transform().position();
        SetAgentDestination(at);
        if (engine::math::Distance(at, transform().position()) < kDigDistance) StartDigging();
        return;
    }
    // The target is gone or used up. While piles are listed, the walk goes on next frame with
    // whatever the search found; when the list is empty, a part load such as 0.3 is still taken to
    // the gate, and an empty bucket ends the mining.
    if (!GameModel::GoldResources.empty())
        FindNearestGold();
    else if (bucketFill > 0.0f)
        GoToGate();
    else
        StopMining();
}

void CharacterAAA::StartDigging() {
    StopAgent();
    behaviourAction = As(&CharacterAAA::Dig);
    PlayAnimation(kAttacking);
    SetIsAttacking(true);
}

void CharacterAAA::Dig() {
    GoldResource* pile = Pile();
    if (!pile) {
        StartMining();
        return;
    }
    pile->CollectResource();
    // From 0.985, a frame of 0.1 seconds adds 0.01 and gives 0.995, which passes kFullBucket and
    // is rounded up to 1. An empty bucket needs about 9.9 seconds of digging.
    bucketFill += engine::Time::deltaTime() * kFillRate;
    // A load counts as full from kFullBucket on and is shown so.
    if (bucketFill >= kFullBucket) {
        bucketFill = 1.0f;
        GoToGate();
    }
    bucketFill = std::clamp(bucketFill, 0.0f, 1.0f);
    ShowBucket();
}

void CharacterAAA::TakeCastleGate() {
    if (resourceGate) return;
    if (_isEnemy) {
        if (const EnemyCastleVisuals* castle = EnemyCastleVisuals::Instance)
            if (engine::Transform* gate = castle->GatePosEnemy.Get()) resourceGate = &gate->gameObject();
    } else if (const PlayerCastleVisuals* castle = PlayerCastleVisuals::Instance) {
        if (engine::Transform* gate = castle->GatePosPlayer.Get()) resourceGate = &gate->gameObject();
    }
}

void CharacterAAA::GoToGate() {
    TakeCastleGate();
    engine::GameObject* gate = resourceGate.Get();
    // A load that cannot be delivered ends the mining, so the unit joins the army instead of
    // waiting.
    if (!gate) {
        StopMining();
        return;
    }
    behaviourAction = As(&CharacterAAA::MoveToGate);
    ResumeAgent();
    SetAgentDestination(gate->transform().position());
    PlayAnimation(kRunning);
    SetIsAttacking(false);
}

void CharacterAAA::MoveToGate() {
    engine::GameObject* gate = resourceGate.Get();
    if (!gate) {
        StopMining();
        return;
    }
    // Written as a negated "less than", so a distance that is not a number also keeps the unit on
    // its way.
    if (!(engine::math::Distance(gate->transform().position(), transform().position()) < kGateDistance))
        return;
    // Range leaves out its upper bound, so the + 1 is what lets kLoadMax come up.
    const int32_t load = engine::Random::Range(kLoadMin, kLoadMax + 1);
    if (_isEnemy)
        EnemySpawner::Gold += static_cast<float>(load);
    else if (CharacterManager* manager = CharacterManager::Instance)
        manager->AddGold(load, true);
    else
        GameModel::Gold += load;
    bucketFill = 0.0f;
    ShowBucket();
    if (!GameModel::GoldResources.empty())
        StartMining();
    else
        StopMining();
}

void CharacterAAA::StopMining() {
    // Must be cleared for good here: from now on OnAttackCommand and OnDefendCommand act on this
    // unit.
    _goldCollector = false;
    if (ArmyAttacking())
        OnAttackStart();
    else
        MarchToDefence();
}

// ---- castle attack ----

void CharacterAAA::PickStartCastle() {
    const engine::Vector3 own = transform().position();
    float shortest = std::numeric_limits<float>::infinity();
    for (engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag(attackCastleTag)) {
        const float distance = engine::math::Distance(piece->transform().position(), own);
        // The result depends on the order of the pieces. At distances 50, 40 and 30 the first is
        // taken, 40 is refused because it is not below 35, and 30 replaces 50. This sets the
        // position but not castleTarget, which AttackTick needs before it can strike.
        if (distance < shortest - kStartCastleMargin) {
            shortest = distance;
            castleAttackPosition = piece->transform().position();
            castleKnown_ = true;
        }
    }
}

// Takes the strictly nearest piece and stores both target and position. If no piece carries the
// tag, the earlier values stay.
void CharacterAAA::FindNearestCastle() {
    const engine::Vector3 own = transform().position();
    float nearest = std::numeric_limits<float>::infinity();
    for (engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag(attackCastleTag)) {
        const float distance = engine::math::Distance(piece->transform().position(), own);
        if (distance < nearest) {
            nearest = distance;
            castleTarget = piece;
            castleAttackPosition = piece->transform().position();
            castleKnown_ = true;
        }
    }
}

void CharacterAAA::AttackTick() {
    thinkTimer += engine::Time::deltaTime();
    const engine::Vector3 own = transform().position();
    // The searches and the health bar run once per thinkInterval; the movement and damage below
    // run each tick on the last result.
    if (thinkTimer > thinkInterval) {
        FindNearestTarget();
        FindNearestCastle();
        if (engine::GameObject* health = healthRoot.Get()) {
            health->SetActive(true);
            // The bar looks at the camera's position mirrored through the unit: with the unit at x
            // 10 and the camera at x 4, that is x 16, so it faces away from the camera.
            if (const engine::Camera* camera = engine::Camera::main())
                health->transform().LookAt(2.0f * own - camera->transform().position());
        }
        if (engine::Slider* slider = healthSlider_.Get()) slider->set_value(lives);
        thinkTimer = 0.0f;
    }

    if (HasLiveTarget()) {
        engine::Transform& target = *currentTarget.Get();
        const engine::Vector3 targetPosition = target.position();
        const float distance = engine::math::Distance(targetPosition, own);
        // Two ranges nest here: within minAttackDistance the unit chases, and within
        // StoppingDistance() it also strikes. A live target farther off is passed over in favour
        // of the castle.
        if (distance < minAttackDistance) {
            if (!isSummoning) ResumeAgent();
            SetAgentDestination(targetPosition);
            if (distance <= StoppingDistance()) {
                // Using the unit's own height keeps the turn level, so it does not tilt toward a
                // target above or below.
                transform().LookAt({targetPosition.x, own.y, targetPosition.z});
                // damage is a rate per second: 10 over a frame of 0.02 seconds takes 0.2.
                if (Character* victim = targetCharacter_.Get())
                    victim->TakeDamage(this, engine::Time::deltaTime() * damage, DamageKind::LegacyMelee);
                if (attackAnimAction != &Character::AttackAnimationAction) EnterAttackAnimation();
            } else if (!isSummoning && attackAnimAction != &Character::RunningAnimationAction) {
                EnterRunning();
            }
            return;
        }
    }

    // Nothing in reach: on to the castle, or stand when there is none to go to.
    if (!castleKnown_) {
        StopAgent();
        if (attackAnimAction != &Character::IdleAnimationAction) EnterIdleAnimation();
        return;
    }
    if (!isSummoning) ResumeAgent();
    if (engine::NavMeshAgent* a = agent.Get()) a->set_stoppingDistance(2.0f * baseStoppingDistance);
    SetAgentDestination(castleAttackPosition);
    // The position can be known while castleTarget is empty, for example once the piece is gone.
    // The unit then keeps walking to the stored point.
    if (engine::GameObject* piece = castleTarget.Get()) {
        Castle* castle = piece->GetComponent<Castle>();
        const float size = castle ? castle->size : 0.0f;
        // With castleStoppingDistance at 6 and a piece of size 3, hits begin at 9 units. The agent
        // was resumed earlier in this tick, so it has to be stopped again while in reach. A piece
        // without a Castle counts as size 0 and takes no damage.
        if (engine::math::Distance(own, castleAttackPosition) <= castleStoppingDistance + size) {
            StopAgent();
            if (attackAnimAction != &Character::AttackAnimationAction) EnterAttackAnimation();
            if (castle) castle->TakeDamage(this, engine::Time::deltaTime() * damage);
            return;
        }
    }
    if (!isSummoning) {
        ResumeAgent();
        if (attackAnimAction != &Character::RunningAnimationAction) EnterRunning();
    }
}

// ---- animation ----

void CharacterAAA::EnterRunning() {
    attackAnimAction = &Character::RunningAnimationAction;
    IsAttacking = false;
    if (!animators.empty())
        SetIsAttacking(false);
    else
        PlayLegacy(kRunning);
}

void CharacterAAA::EnterAttackAnimation() {
    // Legacy attacks have no per-frame step: the action only marks the state.
    attackAnimAction = &Character::AttackAnimationAction;
    if (!animators.empty())
        SetIsAttacking(true);
    else
        PlayLegacy(kAttacking);
}

void CharacterAAA::EnterIdleAnimation() {
    attackAnimAction = &Character::IdleAnimationAction;
    if (!animators.empty()) {
        SetIsAttacking(false);
        // Clearing the attack flag alone is what EnterRunning does, so idling has to be asked for
        // by name.
        PlayAnimation(kIdle);
    } else {
        PlayLegacy(kIdle);
    }
}

void CharacterAAA::UpdateDust() {
    engine::ParticleSystem* dust = dustParticles.Get();
    if (!dust || animators.empty()) return;
    const engine::Animator* first = animators.front().Get();
    if (!first) return;
    // The first animator speaks for the whole unit. The isPlaying tests keep Play and Stop to the
    // moments when the state changes.
    const bool attacking = first->GetBool(kAttacking);
    if (!attacking && !dust->isPlaying())
        dust->Play();
    else if (attacking && dust->isPlaying())
        dust->Stop();
}

// ---- death ----

void CharacterAAA::Death() {
    if (dead_) return;
    // Set before anything else, so a second call cannot count the kill or play the effects again.
    dead_ = true;
    behaviourAction = nullptr;
    attackAnimAction = nullptr;
    engine::Transform& self = transform();
    const engine::Vector3 position = self.position();
    if (dieParticles) {
        const engine::Vector3 at{position.x, position.y + kDieEffectHeight, position.z};
        // The effect is never made a child of the unit, so it is not destroyed along with it.
        if (engine::GameObject* effect = engine::Instantiate(dieParticles, at, self.rotation()))
            if (engine::GameObject* manager = engine::GameObject::Find("Manager"))
                effect->transform().SetParent(&manager->transform(), true);
    }
    if (GameSounds* sounds = GameSounds::Instance) sounds->PlaySplatSounds(position);
    // The unit leaves the lists before Destroy, so searches through them no longer come upon it.
    if (_isEnemy) {
        ++BattleOutcome::enemiesKilled;
        GameModel::RemoveEnemyTroop(self);
        Unlist(GameModel::EnemyMiners, self);
    } else {
        GameModel::RemovePlayerTroop(self);
        Unlist(GameModel::PlayerMiners, self);
    }
    engine::Destroy(&gameObject());
}

} // namespace pinfolk
