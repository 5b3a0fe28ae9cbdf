/*
 * Runs the two-player controls only while exactly two match controllers exist; otherwise Update
 * hides the panel and returns before any panning. TouchControls::TwoPlayer gives other code the
 * object, and CamController gets the address of camEnabled. Toggling deploy mode freezes the
 * camera and, if a selection is active, calls selectCharacters on the local player's army.
 */
#include "ui/MobileMultiplayer.h"

#include "engine/core/World.h"
#include "net/CharacterManagerMultiplayer.h"
#include "net/GameManagerMultiplayer.h"
#include "ui/CamController.h"
#include "ui/Settings.h"

namespace pinfolk {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get())
        if (object->activeSelf() != shown) object->SetActive(shown);
}

// Counts objects, one per player's controller. One being destroyed is skipped, so the count drops
// before the object is gone.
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

// Start leaves selectionModeMove as it was; this resets it along with the other two.
void MobileMultiplayer::ResetStatics() {
    camEnabled = true;
    deployMode = false;
    selectionModeMove = false;
}

void MobileMultiplayer::OnEnable() {
    TouchControls::TwoPlayer = this;
    // A pointer to the flag, not a copy, so later changes to camEnabled are seen without
    // registering again.
    CamController::MultiplayerCamEnabled = &camEnabled;
}

void MobileMultiplayer::OnDisable() {
    if (TouchControls::TwoPlayer == this) TouchControls::TwoPlayer = nullptr;
    // Cleared only while it still points here, so another flag's registration survives.
    if (CamController::MultiplayerCamEnabled == &camEnabled) CamController::MultiplayerCamEnabled = nullptr;
}

void MobileMultiplayer::Start() {
    FindButtons();
    deployMode = false;
    camEnabled = true;
}

void MobileMultiplayer::Update() {
    if (MatchControllers() != 2) {
        Show(buttonsPanel, false);
        return;
    }
    if (camEnabled) PanCamera();
    const bool settingsOpen =
        Settings::settingsMenuStatic && Settings::settingsMenuStatic->activeInHierarchy();
    Show(buttonsPanel, !GameManagerMultiplayer::battleEnded && !settingsOpen);
    Show(switchSelectionModeButton, CharacterManagerMultiplayer::selectionMode);
}

void MobileMultiplayer::toggleDeployMode() {
    deployMode = !deployMode;
    TintDeployButton(deployMode);
    if (deployMode && CharacterManagerMultiplayer::selectionMode)
        if (CharacterManagerMultiplayer* army = LocalArmy()) army->selectCharacters();
    camEnabled = !deployMode;
}

void MobileMultiplayer::switchSelectionMode() {
    selectionModeMove = !selectionModeMove;
    LabelSwitchButton(selectionModeMove);
}

} // namespace pinfolk
