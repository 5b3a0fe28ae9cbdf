#include "ui/Mobile.h"

#include <algorithm>

#include "battle/CastleVisuals.h"
#include "battle/CharacterManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/Manager.h"
#include "model/BattleOutcome.h"
#include "ui/CamController.h"
#include "ui/Settings.h"

namespace pinfolk {

namespace {

void Tint(const engine::Ref<engine::GameObject>& go, const engine::Color& color) {
    if (go)
        if (auto* image = go->GetComponent<engine::Image>()) image->set_color(color);
}

} // namespace

bool* Mobile::Flag(std::string_view direction) {
    if (direction == "right") return &panRight;
    if (direction == "left") return &panLeft;
    if (direction == "up") return &panUp;
    if (direction == "down") return &panDown;
    return nullptr;
}

void Mobile::moveCameraButtonDown(std::string_view direction) {
    if (bool* flag = Flag(direction)) *flag = true;
}

void Mobile::moveCameraButtonUp(std::string_view direction) {
    if (bool* flag = Flag(direction)) *flag = false;
}

void Mobile::OnEnable() {
    TouchControls::SinglePlayer = this;
}

void Mobile::OnDisable() {
    if (TouchControls::SinglePlayer == this) TouchControls::SinglePlayer = nullptr;
}

void Mobile::Start() {
    switchSelectionModeButton = engine::GameObject::Find(kSwitchButton);
    buttonsPanel = engine::GameObject::Find(kButtonsPanel);
    deployButton = engine::GameObject::Find(kDeployButton);
    deployMode = false;
    camEnabled = !CharacterManager::selectionMode;
    Tint(deployButton, engine::Color::White());
}

engine::Vector3 Mobile::PanStep(const engine::Transform& camera, bool left, bool right, bool up, bool down,
                                float distance) {
    engine::Vector3 step{0, 0, 0};
    if (left) step -= camera.right() * distance;
    if (right) step += camera.right() * distance;
    if (up) step += camera.up() * distance;
    if (down) step -= camera.up() * distance;
    return step;
}

void Mobile::ClampToBounds(engine::Transform& camera) const {
    engine::Vector3 lo = boundsMin, hi = boundsMax;
    if (PlayerCastleVisuals::Instance && PlayerCastleVisuals::Instance->CameraMinX)
        lo.x = std::max(lo.x, PlayerCastleVisuals::Instance->CameraMinX->position().x);
    if (EnemyCastleVisuals::Instance && EnemyCastleVisuals::Instance->CameraMaxX)
        hi.x = std::min(hi.x, EnemyCastleVisuals::Instance->CameraMaxX->position().x);
    const engine::Vector3 p = camera.position();
    const engine::Vector3 clamped = glm::clamp(p, lo, glm::max(lo, hi));
    if (clamped != p) camera.set_position(clamped);
}

bool Mobile::BattleBeingPlayed() {
    if (Manager::StartMenu && Manager::StartMenu->activeInHierarchy()) return false;
    if (BattleOutcome::victory || BattleOutcome::gameOver) return false;
    return !(Settings::settingsMenuStatic && Settings::settingsMenuStatic->activeInHierarchy());
}

void Mobile::Update() {
    if (camEnabled && (panLeft || panRight || panUp || panDown))
        if (engine::Camera* camera = engine::Camera::main()) {
            engine::Transform& t = camera->transform();
            const engine::Vector3 step = PanStep(t, panLeft, panRight, panUp, panDown,
                                                 engine::Time::deltaTime() * CamController::movespeed);
            if (step != engine::Vector3{0, 0, 0}) {
                t.set_position(t.position() + step);
                ClampToBounds(t);
            }
        }
    if (engine::GameObject* panel = buttonsPanel.Get()) {
        const bool show = BattleBeingPlayed();
        if (panel->activeSelf() != show) panel->SetActive(show);
    }
}

void Mobile::toggleDeployMode() {
    deployMode = !deployMode;
    if (deployMode) {
        Tint(deployButton, engine::Color::Red());
        if (CharacterManager::selectionMode)
            if (CharacterManager* manager = CharacterManager::Instance) manager->selectCharacters();
        camEnabled = false;
    } else {
        Tint(deployButton, engine::Color::White());
        camEnabled = true;
    }
}

void Mobile::switchSelectionMode() {
    selectionModeMove = !selectionModeMove;
    if (engine::GameObject* button = switchSelectionModeButton.Get())
        if (auto* text = button->GetComponentInChildren<engine::Text>())
            text->set_text(selectionModeMove ? "Move units" : "Select units");
}

void PanButton::OnPointerDown(engine::PointerEventData&) {
    if (Mobile* m = mobile.Get()) m->moveCameraButtonDown(direction);
}

void PanButton::OnPointerUp(engine::PointerEventData&) {
    if (Mobile* m = mobile.Get()) m->moveCameraButtonUp(direction);
}

// A button hidden while held (the panel goes at a victory) would never see its release.
void PanButton::OnDisable() {
    if (Mobile* m = mobile.Get()) m->moveCameraButtonUp(direction);
}

} // namespace pinfolk
