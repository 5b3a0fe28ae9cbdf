#pragma once
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/networking/NetworkBehaviour.h"
#include "net/NetMessages.h"

namespace engine {
struct Prefab;
class Animator;
} // namespace engine

namespace pinfolk {

// The bow of an archer in the two-player battle: it follows the unit's attack clip, shows the arrow in the
// hand during the draw, has the host make an arrow when the draw completes and throws that arrow at the
// target. Only the device that commands the archer starts a shot, so each shot makes one arrow; every
// device throws its copy of it when the host names it.
class ArcherMultiplayer : public engine::NetworkBehaviour {
  public:
    static constexpr const char* kNetClassName = "ArcherMultiplayer";
    using NetMessagesCarried = std::tuple<CmdShootArgs, RpcAssignArrowArgs>;
    // The clip phase (fractional part of the normalised time) from which the held arrow shows, and at
    // which it flies.
    static constexpr float kDrawStart = 0.25f, kRelease = 0.95f;

    const engine::Prefab* arrow = nullptr;
    engine::Ref<engine::GameObject> arrowSpawner;
    engine::Ref<engine::GameObject> animationArrow;

    engine::Ref<engine::Animator> animator;
    bool shooting = false;
    bool arrowPending = false;
    engine::Ref<engine::GameObject> firedArrow;
    float targetDistance = 0.0f;

    ArcherMultiplayer();
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void CallCmdShoot(const engine::Quaternion& rotation);
    void CallRpcAssignArrow(engine::GameObject* arrowObject);
    void OnNetCommand(const CmdShootArgs& a);
    void OnNetRpc(const RpcAssignArrowArgs& a);

    // The force thrown along the unit's own axes for a target `distance` away and `height` above it.
    static engine::Vector3 ThrowForce(float distance, float height) {
        return {0.0f, 12.0f * distance + 45.0f * height, 55.0f * distance};
    }
    // Whether the held arrow shows at that clip phase.
    static bool HeldArrowShown(float phase) { return phase > kDrawStart && phase < kRelease; }

  private:
    engine::Routine ShootRoutine();
    float Phase() const;
    void Shoot(const engine::Quaternion& rotation);
};

// A networked effect or arrow that the host removes after its time; the layer removes the copies.
class NetLifetime : public engine::NetworkBehaviour {
  public:
    static constexpr const char* kNetClassName = "NetLifetime";
    using NetMessagesCarried = std::tuple<>;
    float seconds = 3.0f;
    NetLifetime();
    void Update() override;

  private:
    float age_ = 0.0f;
};

} // namespace pinfolk
