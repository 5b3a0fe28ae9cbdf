/*
 * Reads the linked stick for the game; with no stick linked the deflection is zero and nothing
 * counts as pressed, so callers need no check.
 */
#include "ui/JoystickUI.h"

#include "engine/widgets/Joystick.h"

namespace pinfolk {

engine::Vector2 JoystickUI::GetVector2() const {
    const engine::Joystick* stick = Joystick.Get();
    return stick ? stick->value() : engine::Vector2{0, 0};
}

bool JoystickUI::IsPlayerMovingJoystick() const {
    const engine::Joystick* stick = Joystick.Get();
    return stick && stick->pressed();
}

void JoystickUI::SetJoystickActive(bool active) {
    if (engine::GameObject* full = _joystickFull.Get()) full->SetActive(active);
}

} // namespace pinfolk
