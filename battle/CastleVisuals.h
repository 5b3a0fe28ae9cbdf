#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <vector>

namespace pinfolk {

class Castle;

// The pieces of one castle in the order they are meant to fall; kept for the scene, read by nothing.
class CastleVisuals : public engine::Component {
  public:
    std::vector<engine::Ref<Castle>> CastleDestructionOrder;
};

// Marker points of the player's castle template; Instance is the latest that started.
class PlayerCastleVisuals : public engine::Behaviour {
  public:
    static inline PlayerCastleVisuals* Instance = nullptr;

    // Where the player's units defend; enemy defenders face it.
    engine::Ref<engine::Transform> DefensePosPlayer;
    // Where queued units would leave the gate.
    engine::Ref<engine::Transform> GatePosPlayer;
    // Low limit of the battle camera's x.
    engine::Ref<engine::Transform> CameraMinX;

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

// Marker points of the enemy's castle template; Instance is the latest that started.
class EnemyCastleVisuals : public engine::Behaviour {
  public:
    static inline EnemyCastleVisuals* Instance = nullptr;

    // Where the enemy's units defend; player defenders face it.
    engine::Ref<engine::Transform> DefensePosOpponent;
    // Where the enemy's units leave the gate; not read.
    engine::Ref<engine::Transform> GatePosEnemy;
    // High limit of the battle camera's x.
    engine::Ref<engine::Transform> CameraMaxX;

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace pinfolk
