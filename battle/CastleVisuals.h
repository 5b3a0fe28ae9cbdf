#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace pinfolk {

// Marker points of the player's castle template; Instance is the latest that started.
class PlayerCastleVisuals : public engine::Behaviour {
  public:
    static inline PlayerCastleVisuals* Instance = nullptr;

    // Where the player's units defend; enemy defenders face it.
    engine::Ref<engine::Transform> DefensePosPlayer;
    // Where queued units would leave the gate.
    engine::Ref<engine::Transform> GatePosPlayer;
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
    engine::Ref<engine::Transform> GatePosEnemy;
    engine::Ref<engine::Transform> CameraMaxX;

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace pinfolk
