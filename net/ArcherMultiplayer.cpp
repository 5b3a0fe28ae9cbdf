/*
 * Carries an archer's shot across the devices of a two-player battle. Update watches the attack
 * clip and sends a command at the release point; the host then makes and spawns the arrow and
 * names it in an RPC. The RPC raises arrowPending, and LateUpdate pushes the local copy of the
 * arrow once. NetLifetime, at the end, is a separate timer that removes its object on the host.
 */
#include "net/ArcherMultiplayer.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/networking/NetworkManager.h"
#include "engine/physics/Rigidbody.h"
#include "net/CharacterMultiplayer.h"
#include "net/NetCalls.h"
#include "net/TwoPlayer.h"

namespace pinfolk {

using namespace twoplayer;

namespace {

// Compares the squared length with 1, which needs no root; isfinite turns away NaN and infinite
// components.
bool UnitQuaternion(const engine::Quaternion& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(n) && std::abs(n - 1.0f) < 1e-3f;
}

} // namespace

ArcherMultiplayer::ArcherMultiplayer() {
    RegisterNetCarrier<ArcherMultiplayer>();
}

void ArcherMultiplayer::Start() {
    animator = gameObject().GetComponent<engine::Animator>();
}

float ArcherMultiplayer::Phase() const {
    engine::Animator* a = animator.Get();
    if (!a) return 0.0f;
    const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The normalised time keeps counting through loops, so 3.95 becomes 0.95, the release point of
    // the fourth pass.
    return t - std::floor(t);
}

void ArcherMultiplayer::Update() {
    const float t = Phase();
    engine::Animator* a = animator.Get();
    // Only the commanding device starts a shot: the owner, or the host for what the host commands.
    const bool commands = hasAuthority();
    if (commands && a && a->GetBool(CharacterMultiplayer::kAttacking) && t >= kRelease && !shooting)
        StartCoroutine(ShootRoutine());
    if (engine::GameObject* held = animationArrow.Get()) {
        const bool shown = HeldArrowShown(t);
        if (held->activeSelf() != shown) held->SetActive(shown);
    }
}

engine::Routine ArcherMultiplayer::ShootRoutine() {
    // Stays true for half a second, so that further frames between phase 0.95 and the end of the
    // clip do not start a second shot.
    shooting = true;
    engine::GameObject* spawner = arrowSpawner.Get();
    CallCmdShoot(spawner ? spawner->transform().rotation() : transform().rotation());
    co_await engine::Seconds{0.5f};
    shooting = false;
}

void ArcherMultiplayer::Shoot(const engine::Quaternion& rotation) {
    engine::NetworkManager* device = DeviceOf(*this);
    engine::GameObject* spawner = arrowSpawner.Get();
    if (!arrow || !device) return;
    const engine::Vector3 at = spawner ? spawner->transform().position() : transform().position();
    engine::GameObject* made = engine::Instantiate(arrow, at, rotation);
    if (!made) return;
    firedArrow = made;
    device->Spawn(made);
    CallRpcAssignArrow(made);
}

void ArcherMultiplayer::LateUpdate() {
    if (!arrowPending) return;
    auto* unit = gameObject().GetComponent<CharacterMultiplayer>();
    engine::GameObject* flying = firedArrow.Get();
    // arrowPending stays set on this return, so the throw is tried again next frame.
    if (!unit || !flying || !arrowSpawner) return;
    float aimHeight = 0.0f;
    if (engine::GameObject* target = unit->currentTarget.Get()) {
        targetDistance = Distance(transform().position(), target->transform().position());
        aimHeight = target->transform().position().y;
    } else {
        targetDistance = Distance(transform().position(), unit->castleAttackPosition);
        aimHeight = unit->castleAttackPosition.y;
    }
    // A target 10 away and 2 higher gives (0, 210, 550) along the unit's own axes: 12 * 10 + 45 *
    // 2 upwards and 55 * 10 forwards. TransformDirection then turns it to world axes.
    const engine::Vector3 local = ThrowForce(targetDistance, aimHeight - transform().position().y);
    if (auto* body = flying->GetComponent<engine::Rigidbody>())
        body->AddForce(transform().TransformDirection(local), engine::ForceMode::Force);
    arrowPending = false;
}

void ArcherMultiplayer::CallCmdShoot(const engine::Quaternion& rotation) {
    SendNetCommand(*this, CmdShootArgs{rotation}, [&] { Shoot(rotation); });
}

void ArcherMultiplayer::CallRpcAssignArrow(engine::GameObject* arrowObject) {
    SendNetRpc(*this, RpcAssignArrowArgs{NetReference(arrowObject)});
}

void ArcherMultiplayer::OnNetCommand(const CmdShootArgs& a) {
    // The rotation comes from another device and goes straight into Instantiate, so one that is
    // not of unit length ends the command without an arrow.
    if (!UnitQuaternion(a.rotation)) return;
    Shoot(a.rotation);
}

void ArcherMultiplayer::OnNetRpc(const RpcAssignArrowArgs& a) {
    firedArrow = ResolveNetObject(*this, a.arrow);
    // Every device throws its copy of the one arrow the host made for the shot.
    if (firedArrow) arrowPending = true;
}

NetLifetime::NetLifetime() {
    RegisterNetCarrier<NetLifetime>();
}

void NetLifetime::Update() {
    if (!isServer()) return;
    age_ += engine::Time::deltaTime();
    if (age_ >= seconds) engine::Destroy(&gameObject());
}

} // namespace pinfolk
