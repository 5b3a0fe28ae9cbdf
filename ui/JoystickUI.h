#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Joystick;
} // namespace engine

namespace pinfolk {

// The first-person panels' on-screen joystick, as the game sees it.
class JoystickUI : public engine::Behaviour {
  public:
    // The joystick's whole on-screen object.
    engine::Ref<engine::GameObject> _joystickFull;
    engine::Ref<engine::Joystick> Joystick;

    // The current deflection, x right and y up, at most 1 long.
    engine::Vector2 GetVector2() const;
    bool IsPlayerMovingJoystick() const;
    void SetJoystickActive(bool active);
};

} // namespace pinfolk
