/*
 * Turns held pan buttons into camera movement. A PanButton sets or clears one of four direction
 * flags through its controls, and PanCamera reads the flags and moves the main camera by one
 * frame's step. Derived classes call FindButtons first, then PanCamera from their Update.
 */
#include "ui/PanControls.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/CamController.h"

namespace pinfolk {

// Names match exactly, in lower case; any other name gives null, and the callers ignore it.
bool* PanControls::Flag(std::string_view direction) {
    if (direction == "right") return &panRight;
    if (direction == "left") return &panLeft;
    if (direction == "up") return &panUp;
    if (direction == "down") return &panDown;
    return nullptr;
}

void PanControls::moveCameraButtonDown(std::string_view direction) {
    if (bool* flag = Flag(direction)) *flag = true;
}

void PanControls::moveCameraButtonUp(std::string_view direction) {
    if (bool* flag = Flag(direction)) *flag = false;
}

// Steps follow the camera's own axes, so a tilted camera moves along its tilt. Opposite directions
// cancel, and two perpendicular ones add up: right and up with distance 3 move it about 4.24.
engine::Vector3 PanControls::PanStep(const engine::Transform& camera, bool left, bool right, bool up,
                                     bool down, float distance) {
    engine::Vector3 step{0, 0, 0};
    if (left) step -= camera.right() * distance;
    if (right) step += camera.right() * distance;
    if (up) step += camera.up() * distance;
    if (down) step -= camera.up() * distance;
    return step;
}

void PanControls::FindButtons() {
    switchSelectionModeButton = engine::GameObject::Find(kSwitchButton);
    buttonsPanel = engine::GameObject::Find(kButtonsPanel);
    deployButton = engine::GameObject::Find(kDeployButton);
    TintDeployButton(false);
}

// Returns the camera only if it was moved, so a caller can skip its bounds check otherwise. A
// frame time of 0.02 at a movespeed of 50 would give a step of 1 unit.
engine::Transform* PanControls::PanCamera() {
    if (!(panLeft || panRight || panUp || panDown)) return nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    engine::Transform& t = camera->transform();
    const engine::Vector3 step =
        PanStep(t, panLeft, panRight, panUp, panDown, engine::Time::deltaTime() * CamController::movespeed);
    // Zero when opposite buttons are held together or no frame time has passed.
    if (step == engine::Vector3{0, 0, 0}) return nullptr;
    t.set_position(t.position() + step);
    return &t;
}

void PanControls::TintDeployButton(bool deploying) {
    if (deployButton)
        if (auto* image = deployButton->GetComponent<engine::Image>())
            image->set_color(deploying ? engine::Color::Red() : engine::Color::White());
}

void PanControls::LabelSwitchButton(bool moving) {
    if (engine::GameObject* button = switchSelectionModeButton.Get())
        if (auto* text = button->GetComponentInChildren<engine::Text>(true))
            text->set_text(moving ? "Move units" : "Select units");
}

// Only sets a flag; the movement goes on each time PanCamera runs until the release clears it.
void PanButton::OnPointerDown(engine::PointerEventData&) {
    if (PanControls* c = controls.Get()) c->moveCameraButtonDown(direction);
}

void PanButton::OnPointerUp(engine::PointerEventData&) {
    if (PanControls* c = controls.Get()) c->moveCameraButtonUp(direction);
}

// A button hidden while held (the panel goes at a result) would never see its release.
void PanButton::OnDisable() {
    if (PanControls* c = controls.Get()) c->moveCameraButtonUp(direction);
}

} // namespace pinfolk
