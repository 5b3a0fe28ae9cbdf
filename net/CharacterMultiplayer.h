#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/networking/NetworkBehaviour.h"
#include "net/CharacterManagerMultiplayer.h"
#include "net/NetMessages.h"
#include "net/UnitSyncState.h"

namespace engine {
struct Prefab;
class Animator;
class NavMeshAgent;
class Slider;
} // namespace engine

namespace pinfolk {

class Castle;

// The unit of the two-player battle. The host alone chooses its target and castle, decides where it goes
// and when it dies, and says so by remote calls; every device moves its own copy, plays the attack and
// takes damage per second off its copy of the target. The owner may order it to a point on the ground.
class CharacterMultiplayer : public engine::NetworkBehaviour {
  public:
    static constexpr const char* kNetClassName = "CharacterMultiplayer";
    using NetMessagesCarried =
        std::tuple<CmdGoToClickedPositionArgs, RpcSetClosestCastleArgs, RpcSetCurrentTargetArgs,
                   RpcChangeDestinationArgs, RpcSetAnimationArgs, RpcResumeAgentArgs>;
    static constexpr const char* kAttacking = "Attacking";
    static constexpr const char* kHealth = "Health";
    static constexpr const char* kHealthbar = "Healthbar";
    static constexpr const char* kSelectedObject = "selected object";

    // Destination states.
    enum : int32_t { kUndecided = 0, kFight = 1, kMarch = 2, kOrdered = 3, kAtCastle = 4 };

    // Health; the unit dies on the host when it is below 1.
    float lives = 100.0f;
    // Per second, to the target unit or castle.
    float damage = 10.0f;
    // A target nearer than this is fought; world units.
    float minAttackDistance = 4.0f;
    // Reach at a castle, added to the castle's size; world units.
    float castleStoppingDistance = 2.0f;
    const engine::Prefab* dieParticles = nullptr;
    std::string unitType;
    engine::Ref<engine::GameObject> healthBarFill;

    std::string attackTag = "Untagged", attackCastleTag = "Untagged";
    bool selected = false;
    engine::Ref<engine::GameObject> currentTarget;
    engine::Vector3 castleAttackPosition{0.0f};
    int32_t destination = kUndecided;
    engine::Ref<engine::GameObject> targetCastle;

    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> healthDisplay, selectedMarker;
    engine::Ref<engine::Slider> healthBar;
    float defaultStoppingDistance = 0.0f;

    CharacterMultiplayer();

    const UnitSyncState& sync() const { return sync_; }
    void SetClickedPosition(const engine::Vector3& p);
    void SetCurrentTargetPosition(const engine::Vector3& p);
    void SetGoingToClickedPos(bool going);

    void Start() override;
    void Update() override;
    bool OnSerialize(engine::NetWriter& w, bool initialState) override;
    void OnDeserialize(engine::NetReader& r, bool initialState) override;

    void CallCmdGoToClickedPosition(const engine::Vector3& position);
    void CallRpcSetClosestCastle(const engine::Vector3& position, int32_t castleIndex);
    void CallRpcSetCurrentTarget(uint32_t netId);
    void CallRpcChangeDestination(int32_t state);
    void CallRpcSetAnimation(const std::string& name, bool value);
    void CallRpcResumeAgent();

    void OnNetCommand(const CmdGoToClickedPositionArgs& a);
    void OnNetRpc(const RpcSetClosestCastleArgs& a);
    void OnNetRpc(const RpcSetCurrentTargetArgs& a);
    void OnNetRpc(const RpcChangeDestinationArgs& a);
    void OnNetRpc(const RpcSetAnimationArgs& a);
    void OnNetRpc(const RpcResumeAgentArgs& a);

    // The move-order body, on the host.
    void GoToClickedPosition(const engine::Vector3& position);
    uint64_t refusedCommands() const { return refused_; }

  private:
    void StateStep();
    void ServerStep();
    void CastleDecision();
    void MoveOrderFromInput();
    void Die();
    bool AttackingOn() const;
    void SetAttacking(bool on);
    void FaceHorizontally(const engine::Vector3& point);
    Castle* TargetCastle() const;

    UnitSyncState sync_;
    CommandBudget moveBudget_{20.0f, 20.0f, 20.0f};
    uint64_t refused_ = 0;
    float lastMoveCommand_ = 0.0f;
    bool dead_ = false;
};

} // namespace pinfolk
