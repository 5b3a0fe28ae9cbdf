#include "ui/MobileMultiplayer.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "net/CharacterManagerMultiplayer.h"
#include "net/GameManagerMultiplayer.h"
#include "ui/CamController.h"
#include "ui/Mobile.h"
#include "ui/Settings.h"

namespace pinfolk {

namespace {

void Tint(const engine::Ref<engine::GameObject>& go, const engine::Color& color) {
    if (go)
        if (auto* image = go->GetComponent<engine::Image>()) image->set_color(color);
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get())
        if (object->activeSelf() != shown) object->SetActive(shown);
}

size_t MatchControllers() {
    size_t n = 0;
    for (engine::GameObject* go : engine::World::Get().Objects())
        if (!go->IsBeingDestroyed() && go->GetComponent<GameManagerMultiplayer>()) ++n;
    return n;
}

CharacterManagerMultiplayer* LocalArmy() {
    for (engine::GameObject* go : engine::World::Get().Objects())
        if (auto* army = go->GetComponent<CharacterManagerMultiplayer>(); army && army->isLocalPlayer())
            return army;
    return nullptr;
}

} // namespace

void MobileMultiplayer::ResetStatics() {
    camEnabled = true;
    deployMode = false;
    selectionModeMove = false;
}

bool* MobileMultiplayer::Flag(std::string_view direction) {
    if (direction == "right") return &panRight;
    if (direction == "left") return &panLeft;
    if (direction == "up") return &panUp;
    if (direction == "down") return &panDown;
    return nullptr;
}

void MobileMultiplayer::moveCameraButtonDown(std::string_view direction) {
    if (bool* flag = Flag(direction)) *flag = true;
}

void MobileMultiplayer::moveCameraButtonUp(std::string_view direction) {
    if (bool* flag = Flag(direction)) *flag = false;
}

void MobileMultiplayer::OnEnable() {
    TouchControls::TwoPlayer = this;
    CamController::MultiplayerCamEnabled = &camEnabled;
}

void MobileMultiplayer::OnDisable() {
    if (TouchControls::TwoPlayer == this) TouchControls::TwoPlayer = nullptr;
    if (CamController::MultiplayerCamEnabled == &camEnabled) CamController::MultiplayerCamEnabled = nullptr;
}

void MobileMultiplayer::Start() {
    switchSelectionModeButton = engine::GameObject::Find(kSwitchButton);
    buttonsPanel = engine::GameObject::Find(kButtonsPanel);
    deployButton = engine::GameObject::Find(kDeployButton);
    deployMode = false;
    camEnabled = true;
    Tint(deployButton, engine::Color::White());
}

void MobileMultiplayer::Update() {
    if (MatchControllers() != 2) {
        Show(buttonsPanel, false);
        return;
    }
    if (camEnabled && (panLeft || panRight || panUp || panDown))
        if (engine::Camera* camera = engine::Camera::main()) {
            engine::Transform& t = camera->transform();
            const engine::Vector3 step = Mobile::PanStep(
                t, panLeft, panRight, panUp, panDown, engine::Time::deltaTime() * CamController::movespeed);
            t.set_position(t.position() + step);
        }
    const bool settingsOpen =
        Settings::settingsMenuStatic && Settings::settingsMenuStatic->activeInHierarchy();
    Show(buttonsPanel, !GameManagerMultiplayer::battleEnded && !settingsOpen);
    Show(switchSelectionModeButton, CharacterManagerMultiplayer::selectionMode);
}

void MobileMultiplayer::toggleDeployMode() {
    deployMode = !deployMode;
    if (deployMode) {
        Tint(deployButton, engine::Color::Red());
        if (CharacterManagerMultiplayer::selectionMode)
            if (CharacterManagerMultiplayer* army = LocalArmy()) army->selectCharacters();
        camEnabled = false;
    } else {
        Tint(deployButton, engine::Color::White());
        camEnabled = true;
    }
}

void MobileMultiplayer::switchSelectionMode() {
    selectionModeMove = !selectionModeMove;
    if (engine::GameObject* button = switchSelectionModeButton.Get())
        if (auto* text = button->GetComponentInChildren<engine::Text>(true))
            text->set_text(selectionModeMove ? "Move units" : "Select units");
}

void MultiplayerPanButton::OnPointerDown(engine::PointerEventData&) {
    if (MobileMultiplayer* m = controls.Get()) m->moveCameraButtonDown(direction);
}

void MultiplayerPanButton::OnPointerUp(engine::PointerEventData&) {
    if (MobileMultiplayer* m = controls.Get()) m->moveCameraButtonUp(direction);
}

void MultiplayerPanButton::OnDisable() {
    if (MobileMultiplayer* m = controls.Get()) m->moveCameraButtonUp(direction);
}

} // namespace pinfolk
