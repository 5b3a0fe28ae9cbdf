#pragma once
#include <cstdint>
#include <string>

#include "battle/Character.h"
#include "engine/core/Object.h"

namespace pinfolk {

class GoldResource;
class ResourceBucketVisuals;

// The older unit controller, carried by a template instead of Character: the same fields, states and
// target search, plus gold mining and attacking the enemy castle. A gold collector digs at the nearest
// pile, carries the load to its gate and ignores orders until it stops mining; any other unit, with
// nothing in reach, walks on the nearest castle piece tagged `attackCastleTag` and hits it.
//
// Unlike the first form of this controller, a unit lists itself with its side when it starts and leaves
// the lists when it dies (so it is targeted and counted), takes its castle's gate when none was given,
// and stands still instead of walking to the origin when there is no castle to attack.
class CharacterAAA : public Character {
  public:
    // Seconds of digging that fill a bucket: 0.1 a second, full from 0.99.
    static constexpr float kFillRate = 0.1f;
    static constexpr float kFullBucket = 0.99f;
    // World units: a pile nearer than this is dug, a gate nearer than this takes the load.
    static constexpr float kDigDistance = 4.0f;
    static constexpr float kGateDistance = 6.0f;
    // Gold one delivered load is worth: a whole number from kLoadMin to kLoadMax.
    static constexpr int32_t kLoadMin = 20;
    static constexpr int32_t kLoadMax = 34;
    // A later castle piece replaces the first one found at start only when this much nearer.
    static constexpr float kStartCastleMargin = 15.0f;

    // ---- set on the unit template ----

    // Added to a castle piece's size: how near the piece the unit stops to hit it; tripled at start.
    float castleStoppingDistance = 2.0f;
    // Effect left where the unit dies; may be none.
    const engine::Prefab* dieParticles = nullptr;
    engine::Ref<ResourceBucketVisuals> _resourceBucket;
    // The pile being mined; normally empty on the template.
    engine::Ref<GoldResource> _targetGoldResource;

    // ---- run-time ----

    // Carried gold, 0 to 1.
    float bucketFill = 0.0f;
    engine::Ref<engine::GameObject> castleTarget;

    void OnAttackStart() override;
    void Death() override;

    void StartMining();
    void FindNearestGold();
    void StartDigging();
    void GoToGate();
    void StopMining();
    void PickStartCastle();
    void FindNearestCastle();
    void EnterRunning();
    void EnterAttackAnimation();
    void EnterIdleAnimation();

    // Per-frame actions, stored in behaviourAction.
    void MoveToGold();
    void Dig();
    void MoveToGate();
    void AttackTick();

    void OnAttackCommand();
    void OnDefendCommand();

    void OnEnable() override { ListInModel(true); }
    void Start() override;
    void Update() override;
    void OnDisable() override;
    const engine::MethodTable& Methods() const override;

    // The action as behaviourAction holds it.
    static Action As(void (CharacterAAA::*action)()) { return static_cast<Action>(action); }
    bool Doing(void (CharacterAAA::*action)()) const { return behaviourAction == As(action); }

  private:
    void SubscribeOrders();
    void UnsubscribeOrders();
    void ListWithSide();
    // The own castle's gate, when none was given: at start and again when a load is full.
    void TakeCastleGate();
    bool ArmyAttacking() const;
    GoldResource* Pile() const;
    void UpdateDust();
    void ShowBucket();

    enum class Side { None, Player, Enemy } orders_ = Side::None;
    // Some castle piece was found, at start or since; without one there is nowhere to march.
    bool castleKnown_ = false;
};

} // namespace pinfolk
