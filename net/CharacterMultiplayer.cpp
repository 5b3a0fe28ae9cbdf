/*
 * Drives one battle unit on the devices of a two-player match. Update splits the work: StateStep
 * runs on each copy and acts out the current destination state (fight, march, ordered or at
 * castle), while ServerStep runs on the server's copy and decides target, castle, state and death.
 * Those decisions travel as Rpcs, and the receiving handlers at the end store them in the fields
 * StateStep reads. Player clicks enter through MoveOrderFromInput and reach GoToClickedPosition
 * directly on the server, or by a checked command from the joining player. The positions and the
 * ordered flag in sync_ are replicated separately, by serialization.
 */
#include "net/CharacterMultiplayer.h"

#include <limits>

#include "battle/Archer.h"
#include "battle/Castle.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/networking/NetworkManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Slider.h"
#include "model/TouchControls.h"
#include "net/NetCalls.h"
#include "net/TwoPlayer.h"

namespace pinfolk {

using namespace twoplayer;

CharacterMultiplayer::CharacterMultiplayer() {
    RegisterNetCarrier<CharacterMultiplayer>();
}

// The three setters go through SetSyncVar with the field's own bit, because OnSerialize passes the
// dirty bits to sync_.Write. A plain assignment to sync_ would bypass that tracking.
void CharacterMultiplayer::SetClickedPosition(const engine::Vector3& p) {
    SetSyncVar(p, sync_.clickedPosition, UnitSyncState::kClickedPosition);
}

void CharacterMultiplayer::SetCurrentTargetPosition(const engine::Vector3& p) {
    SetSyncVar(p, sync_.currentTargetPosition, UnitSyncState::kCurrentTargetPosition);
}

void CharacterMultiplayer::SetGoingToClickedPos(bool going) {
    SetSyncVar(going, sync_.goingToClickedPos, UnitSyncState::kGoingToClickedPos);
}

bool CharacterMultiplayer::OnSerialize(engine::NetWriter& w, bool initialState) {
    return sync_.Write(w, initialState, syncVarDirtyBits());
}

void CharacterMultiplayer::OnDeserialize(engine::NetReader& r, bool initialState) {
    sync_.Read(r, initialState);
}

// Children and components are looked up once and each may be missing, so later code tests the
// reference before use. The values the unit holds now become its baselines: lives must already be
// at full health here, and the agent's stopping distance must be its normal one.
void CharacterMultiplayer::Start() {
    animator = gameObject().GetComponent<engine::Animator>();
    selected = false;
    SetGoingToClickedPos(false);
    navAgent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (engine::Transform* health = transform().Find(kHealth)) {
        healthDisplay = &health->gameObject();
        if (engine::Transform* bar = health->Find(kHealthbar)) {
            healthBar = bar->gameObject().GetComponent<engine::Slider>();
            // A fill object that is already set is kept; the child is only a fallback.
            if (!healthBarFill)
                if (engine::Transform* fill = bar->Find("Fill")) healthBarFill = &fill->gameObject();
        }
    }
    if (engine::Transform* marker = transform().Find(kSelectedObject)) {
        selectedMarker = &marker->gameObject();
        selectedMarker->SetActive(false);
    }
    if (engine::Slider* bar = healthBar.Get()) {
        bar->set_maxValue(lives);
        bar->set_value(lives);
    }
    // Kept because GoToClickedPosition may shorten the distance for an order, and the resume
    // handler puts this value back.
    if (engine::NavMeshAgent* agent = navAgent.Get()) defaultStoppingDistance = agent->stoppingDistance();
}

bool CharacterMultiplayer::AttackingOn() const {
    engine::Animator* a = animator.Get();
    return a && a->GetBool(kAttacking);
}

void CharacterMultiplayer::SetAttacking(bool on) {
    if (engine::Animator* a = animator.Get()) a->SetBool(kAttacking, on);
}

// Takes the point at the unit's own height, so the unit turns without tilting. A point straight
// above, below or on the unit gives no direction to look in and leaves the rotation alone.
void CharacterMultiplayer::FaceHorizontally(const engine::Vector3& point) {
    const engine::Vector3 p = transform().position();
    const engine::Vector3 flat{point.x, p.y, point.z};
    if (glm::length(flat - p) > 1e-4f) transform().LookAt(flat);
}

Castle* CharacterMultiplayer::TargetCastle() const {
    engine::GameObject* castle = targetCastle.Get();
    return castle ? castle->GetComponent<Castle>() : nullptr;
}

// A dead unit does nothing more, even if Update still reaches it before its destruction is
// complete.
void CharacterMultiplayer::Update() {
    if (dead_) return;
    // The look-at point is the camera mirrored through the unit, so the bar's forward axis points
    // away from the camera. With the unit at x = 10 and the camera at x = 4, it looks towards x =
    // 16.
    if (engine::GameObject* health = healthDisplay.Get())
        if (engine::Camera* camera = engine::Camera::main())
            health->transform().LookAt(transform().position() * 2.0f - camera->transform().position());
    if (engine::Slider* bar = healthBar.Get()) bar->set_value(lives);
    if (engine::GameObject* marker = selectedMarker.Get())
        if (marker->activeSelf() != selected) marker->SetActive(selected);
    StateStep();
    MoveOrderFromInput();
    if (isServer()) ServerStep();
}

void CharacterMultiplayer::StateStep() {
    engine::NavMeshAgent* agent = navAgent.Get();
    const float dt = engine::Time::deltaTime();
    switch (destination) {
    case kFight: {
        engine::GameObject* target = currentTarget.Get();
        // With no target, or while a move order is pending, the fight state issues nothing new.
        if (!target || sync_.goingToClickedPos) break;
        if (agent) agent->SetDestination(sync_.currentTargetPosition);
        const float reach = agent ? agent->stoppingDistance() : 0.0f;
        // Reach is measured to the replicated target position, not to this device's own copy of
        // the target, so devices judge it by the server's value. Without an agent the reach is 0.
        if (Distance(sync_.currentTargetPosition, transform().position()) <= reach) {
            FaceHorizontally(target->transform().position());
            SetAttacking(true);
            // Damage is per second: at 10 damage and a 0.02 s frame the enemy loses 0.2 lives.
            // Each device subtracts from its own copy, which also feeds that copy's health bar;
            // only the server turns low lives into a death.
            if (auto* enemy = target->GetComponent<CharacterMultiplayer>()) enemy->lives -= dt * damage;
        }
        break;
    }
    case kMarch:
        if (agent) {
            agent->SetDestination(castleAttackPosition);
            // Undoes the Stop that the castle state gives the agent.
            agent->Resume();
        }
        SetAttacking(false);
        break;
    case kOrdered:
        if (agent) agent->SetDestination(sync_.clickedPosition);
        SetAttacking(false);
        break;
    case kAtCastle: {
        Castle* castle = TargetCastle();
        if (!castle) break;
        // The castle's size widens the reach: a stopping distance of 2 and a size of 5 attack from
        // 7 units. CastleDecision uses the same sum, so change both together.
        if (Distance(transform().position(), castleAttackPosition) <= castleStoppingDistance + castle->size) {
            if (agent) agent->Stop();
            SetAttacking(true);
        }
        FaceHorizontally(castleAttackPosition);
        castle->lives -= dt * damage;
        break;
    }
    default:
        break;
    }
}

void CharacterMultiplayer::MoveOrderFromInput() {
    if (!selected) return;
    TouchControls* single = TouchControls::SinglePlayer;
    TouchControls* two = TouchControls::TwoPlayer;
    // The right button gives orders only while no single-player touch controls exist. The left
    // button does so when either set of touch controls is in move mode.
    const bool order = (engine::Input::GetMouseButtonDown(1) && !single) ||
                       (engine::Input::GetMouseButtonDown(0) && single && single->MoveModeOn()) ||
                       (engine::Input::GetMouseButtonDown(0) && two && two->MoveModeOn());
    if (!order) return;
    engine::Camera* camera = engine::Camera::main();
    engine::RaycastHit hit;
    if (!camera || !engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit))
        return;
    // What the ray reports must itself carry the ground tag, so a click that hits a unit or a
    // castle gives no order.
    if (!hit.transform || !hit.transform->gameObject().CompareTag(kBattleGround)) return;
    if (engine::GameObject* marker = CharacterManagerMultiplayer::target.Get()) {
        marker->transform().set_position(hit.point);
        marker->SetActive(true);
    }
    if (isServer())
        GoToClickedPosition(hit.point);
    else
        CallCmdGoToClickedPosition(hit.point);
}

void CharacterMultiplayer::ServerStep() {
    engine::NetworkManager* device = DeviceOf(*this);
    // 1. Target search: a call for each candidate nearer than all before it, until the target is known.
    if (!currentTarget) {
        float record = std::numeric_limits<float>::infinity();
        for (engine::GameObject* candidate : TaggedOnDevice(attackTag, device)) {
            if (candidate == &gameObject()) continue;
            const float d = Distance(candidate->transform().position(), transform().position());
            if (d < record) {
                record = d;
                if (!currentTarget) CallRpcSetCurrentTarget(NetReference(candidate));
            }
        }
    }
    // 2.
    if (engine::GameObject* target = currentTarget.Get())
        SetCurrentTargetPosition(target->transform().position());
    // 3. The nearest enemy castle, once.
    if (!targetCastle) {
        engine::GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (engine::GameObject* castle : TaggedOnDevice(attackCastleTag, device)) {
            const float d = Distance(castle->transform().position(), transform().position());
            if (d < best) {
                best = d;
                nearest = castle;
            }
        }
        if (nearest) {
            // Set at once on the server so the search ends here. The castle's name has to parse as
            // a number, such as "3", because the receiving copy finds its own castle by comparing
            // that name.
            targetCastle = nearest;
            if (std::optional<int32_t> index = ParseIndex(nearest->name()))
                CallRpcSetClosestCastle(nearest->transform().position(), *index);
        }
    }
    // 4. Where to go.
    engine::NavMeshAgent* agent = navAgent.Get();
    // While an order is pending, neither fighting nor the castle is considered.
    if (sync_.goingToClickedPos) {
        const float stop = agent ? agent->stoppingDistance() : 0.0f;
        // One unit of slack is added: with a stopping distance of 2, anything nearer than 3 counts
        // as arrived. The agent must also be at rest, and outside selection mode being at rest is
        // enough to end the order.
        const bool arrived = Distance(transform().position(), sync_.clickedPosition) < stop + 1.0f;
        const bool atRest = !agent || agent->velocity() == engine::Vector3{0, 0, 0};
        if ((arrived || !CharacterManagerMultiplayer::selectionMode) && atRest) CallRpcResumeAgent();
    } else {
        engine::GameObject* target = currentTarget.Get();
        const bool inReach =
            target && Distance(target->transform().position(), transform().position()) < minAttackDistance;
        // A unit already at the castle is not drawn off by an enemy in reach. It first has to drop
        // back to marching, and a later step may then choose the fight.
        if (inReach && destination == kAtCastle) {
            CastleDecision();
        } else if (inReach && destination != kFight) {
            CallRpcChangeDestination(kFight);
            if (agent && target &&
                Distance(target->transform().position(), transform().position()) >
                    agent->stoppingDistance() &&
                AttackingOn())
                CallRpcSetAnimation(kAttacking, false);
        } else if (inReach) {
            // In a fight StateStep only switches the attack animation on, so it is switched off
            // here once the target moves beyond the stopping distance. Testing AttackingOn first
            // avoids sending the call when the animation is already off.
            if (agent &&
                Distance(target->transform().position(), transform().position()) >
                    agent->stoppingDistance() &&
                AttackingOn())
                CallRpcSetAnimation(kAttacking, false);
        } else {
            CastleDecision();
        }
    }
    // 5. Death, decided here only.
    if (lives < 1.0f) Die();
}

// Without a castle the answer is to march. The call goes out only when the state differs from the
// current one, not on each step.
void CharacterMultiplayer::CastleDecision() {
    Castle* castle = TargetCastle();
    const bool atCastle = castle && Distance(transform().position(), castleAttackPosition) <=
                                        castleStoppingDistance + castle->size;
    const int32_t state = atCastle ? kAtCastle : kMarch;
    if (state != destination) CallRpcChangeDestination(state);
}

// ServerStep calls this once lives fall below 1, so 0.9 already counts as dead. The flag is set
// first so that the death effect and the kill report happen once.
void CharacterMultiplayer::Die() {
    if (dead_) return;
    dead_ = true;
    engine::NetworkManager* device = DeviceOf(*this);
    if (dieParticles && device) {
        engine::GameObject* effect = engine::Instantiate(
            dieParticles, transform().position() + engine::Vector3{0, 2, 0}, transform().rotation());
        if (effect) device->Spawn(effect);
    }
    // The world can hold objects of more than one device, so armies are filtered by device. Of
    // those, the ones whose camera child is active get the report, which is made before Destroy
    // while the tag and type are still at hand.
    for (engine::GameObject* go : engine::World::Get().Objects()) {
        if (go->IsBeingDestroyed()) continue;
        auto* army = go->GetComponent<CharacterManagerMultiplayer>();
        if (!army || DeviceOf(*army) != device) continue;
        engine::Transform* camera = go->transform().Find(kCameraChild);
        if (camera && camera->gameObject().activeSelf()) army->enemyUnitKilled(gameObject().tag(), unitType);
    }
    engine::Destroy(&gameObject());
}

// The ordered flag makes ServerStep hold back its own choices until the resume call clears it.
void CharacterMultiplayer::GoToClickedPosition(const engine::Vector3& position) {
    SetGoingToClickedPos(true);
    SetClickedPosition(position);
    CallRpcChangeDestination(kOrdered);
    // An archer walks up to 2 units from the clicked point instead of halting at its usual
    // stopping distance.
    if (gameObject().GetComponent<archer>())
        if (engine::NavMeshAgent* agent = navAgent.Get()) agent->set_stoppingDistance(2.0f);
    if (AttackingOn()) CallRpcSetAnimation(kAttacking, false);
}

// ---- sending ----

void CharacterMultiplayer::CallCmdGoToClickedPosition(const engine::Vector3& position) {
    SendNetCommand(*this, CmdGoToClickedPositionArgs{position}, [&] { GoToClickedPosition(position); });
}

void CharacterMultiplayer::CallRpcSetClosestCastle(const engine::Vector3& position, int32_t castleIndex) {
    SendNetRpc(*this, RpcSetClosestCastleArgs{position, castleIndex});
}

// Sends the network id, since an object pointer means nothing on another device.
void CharacterMultiplayer::CallRpcSetCurrentTarget(uint32_t netId) {
    SendNetRpc(*this, RpcSetCurrentTargetArgs{netId});
}

void CharacterMultiplayer::CallRpcChangeDestination(int32_t state) {
    SendNetRpc(*this, RpcChangeDestinationArgs{state});
}

void CharacterMultiplayer::CallRpcSetAnimation(const std::string& name, bool value) {
    SendNetRpc(*this, RpcSetAnimationArgs{name, value});
}

void CharacterMultiplayer::CallRpcResumeAgent() {
    SendNetRpc(*this, RpcResumeAgentArgs{});
}

// ---- receiving ----

void CharacterMultiplayer::OnNetCommand(const CmdGoToClickedPositionArgs& a) {
    const float now = engine::Time::unscaledTime();
    // Unscaled time keeps the allowed rate independent of the game's time scale.
    moveBudget_.Refill(now - lastMoveCommand_);
    lastMoveCommand_ = now;
    // Take comes first, so an order with a bad position still uses up a token. The refusal count
    // keeps rising, but only the first five are logged.
    if (!moveBudget_.Take() || !Finite(a.position) || !OnBattleGround(a.position)) {
        if (++refused_ <= 5)
            engine::Log::Warning("two-player: a move order of the joining player was refused");
        return;
    }
    GoToClickedPosition(a.position);
}

void CharacterMultiplayer::OnNetRpc(const RpcSetClosestCastleArgs& a) {
    if (!Finite(a.position)) return;
    castleAttackPosition = a.position;
    std::string_view castleTag;
    // The enemy castle's tag follows from the unit's own tag, so that tag must be set before this
    // call arrives. With any other tag the position is stored but no castle is linked.
    if (gameObject().CompareTag(kPlayer1Unit))
        castleTag = kPlayer2Castle;
    else if (gameObject().CompareTag(kPlayer2Unit))
        castleTag = kPlayer1Castle;
    else
        return;
    const std::string name = std::to_string(a.castleIndex);
    for (engine::GameObject* castle : TaggedOnDevice(castleTag, DeviceOf(*this)))
        if (castle->name() == name) targetCastle = castle;
}

void CharacterMultiplayer::OnNetRpc(const RpcSetCurrentTargetArgs& a) {
    // An id that resolves to nothing leaves the previous target in place.
    if (engine::GameObject* go = ResolveNetObject(*this, a.target)) currentTarget = go;
}

void CharacterMultiplayer::OnNetRpc(const RpcChangeDestinationArgs& a) {
    // The range test relies on kFight being the lowest state and kAtCastle the highest; a value
    // outside leaves the state as it was.
    if (a.destination >= kFight && a.destination <= kAtCastle) destination = a.destination;
    if (engine::NavMeshAgent* agent = navAgent.Get()) agent->Resume();
}

void CharacterMultiplayer::OnNetRpc(const RpcSetAnimationArgs& a) {
    if (a.parameter.empty()) return;
    if (engine::Animator* anim = animator.Get()) anim->SetBool(a.parameter, a.value);
}

void CharacterMultiplayer::OnNetRpc(const RpcResumeAgentArgs&) {
    // Clearing the flag ends the order. The state stays as it is until the next ServerStep picks
    // fight, march or castle.
    SetGoingToClickedPos(false);
    if (engine::NavMeshAgent* agent = navAgent.Get()) {
        agent->set_stoppingDistance(defaultStoppingDistance);
        agent->Resume();
    }
}

} // namespace pinfolk
