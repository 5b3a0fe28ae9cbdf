/*
 * Pans the battle camera from the held buttons, keeps it within bounds, and shows or hides the
 * panel to suit the battle's state. The flags are static and outlive the object, so Start sets
 * deployMode and camEnabled afresh. While enabled, the object is registered as
 * TouchControls::SinglePlayer.
 */
#include "ui/Mobile.h"

#include <algorithm>

#include "battle/CastleVisuals.h"
#include "battle/CharacterManager.h"
#include "game/Manager.h"
#include "model/BattleOutcome.h"
#include "ui/Settings.h"

namespace pinfolk {

void Mobile::OnEnable() {
    TouchControls::SinglePlayer = this;
}

void Mobile::OnDisable() {
    // Another instance may have registered since; its entry must stay.
    if (TouchControls::SinglePlayer == this) TouchControls::SinglePlayer = nullptr;
}

void Mobile::Start() {
    FindButtons();
    deployMode = false;
    camEnabled = !CharacterManager::selectionMode;
}

void Mobile::ClampToBounds(engine::Transform& camera) const {
    engine::Vector3 lo = boundsMin, hi = boundsMax;
    if (PlayerCastleVisuals::Instance && PlayerCastleVisuals::Instance->CameraMinX)
        lo.x = std::max(lo.x, PlayerCastleVisuals::Instance->CameraMinX->position().x);
    if (EnemyCastleVisuals::Instance && EnemyCastleVisuals::Instance->CameraMaxX)
        hi.x = std::min(hi.x, EnemyCastleVisuals::Instance->CameraMaxX->position().x);
    const engine::Vector3 p = camera.position();
    // Should the markers cross, glm::max keeps the range valid and the lower bound wins: lo.x = 10
    // with hi.x = 4 puts the camera at x = 10.
    const engine::Vector3 clamped = glm::clamp(p, lo, glm::max(lo, hi));
    if (clamped != p) camera.set_position(clamped);
}

bool Mobile::BattleBeingPlayed() {
    if (Manager::StartMenu && Manager::StartMenu->activeInHierarchy()) return false;
    if (BattleOutcome::victory || BattleOutcome::gameOver) return false;
    return !(Settings::settingsMenuStatic && Settings::settingsMenuStatic->activeInHierarchy());
}

void Mobile::Update() {
    if (camEnabled)
        if (engine::Transform* camera = PanCamera()) ClampToBounds(*camera);
    if (engine::GameObject* panel = buttonsPanel.Get()) {
        const bool show = BattleBeingPlayed();
        if (panel->activeSelf() != show) panel->SetActive(show);
    }
}

void Mobile::toggleDeployMode() {
    deployMode = !deployMode;
    TintDeployButton(deployMode);
    if (deployMode && CharacterManager::selectionMode)
        if (CharacterManager* manager = CharacterManager::Instance) manager->selectCharacters();
    // Read from deployMode after selectCharacters, so the camera flag agrees with whatever value
    // that call leaves.
    camEnabled = !deployMode;
}

void Mobile::switchSelectionMode() {
    selectionModeMove = !selectionModeMove;
    LabelSwitchButton(selectionModeMove);
}

} // namespace pinfolk
