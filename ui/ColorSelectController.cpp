/*
 * Lets the player choose an army colour and moves on to the next scene. A swatch hands its index
 * to the controller through the static `Instance`; the controller stores it and raises the shared
 * event, on which the enabled swatches redraw their frames.
 */
#include "ui/ColorSelectController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "model/GameModel.h"

namespace pinfolk {

void ColorSelectController::Start() {
    Instance = this;
    // The cover is hidden before the check below, because OnButtonNext shows it again; the other
    // order would hide it during the load.
    if (engine::GameObject* loading = _loadingUI.Get()) loading->SetActive(false);
    if (GameModel::IsPlayerColorSet()) OnButtonNext();
}

void ColorSelectController::OnDestroy() {
    // A controller that has since taken over `Instance` is left registered.
    if (Instance == this) Instance = nullptr;
}

const engine::MethodTable& ColorSelectController::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<ColorSelectController>({
        {"OnButtonNext", &ColorSelectController::OnButtonNext},
        {"OnColorSelectedInvoke", &ColorSelectController::OnColorSelectedInvoke},
    });
    return table;
}

void ColorSelectController::OnSelectColor(int32_t index) {
    // Set before the event is raised, since the swatches read it in their handlers.
    SelectedColor = index;
    GameModel::SetPlayerColor(index);
    engine::Log::Info("Army colour " + std::to_string(index) + " chosen");
    OnColorSelectedInvoke();
}

void ColorSelectController::OnButtonNext() {
    // Stored first: the choice must not be lost if the load never completes.
    GameModel::SetPlayerColorSet(true);
    if (engine::GameObject* loading = _loadingUI.Get()) loading->SetActive(true);
    engine::SceneManager::LoadScene(kNextScene);
}

void ColorSelectController::OnColorSelectedInvoke() {
    OnColorSelected.Raise();
}

void ColorSelectButton::OnEnable() {
    GameEvents::ColorSelected.Subscribe(this, &ColorSelectButton::RefreshSelection);
}

void ColorSelectButton::OnDisable() {
    GameEvents::ColorSelected.Unsubscribe(this, &ColorSelectButton::RefreshSelection);
}

void ColorSelectButton::Start() {
    // The short delay lets the controller's Start set `Instance` first, whichever object starts
    // earlier; without it a swatch could find no controller and hide its frame.
    Invoke("RefreshSelection", 0.01f);
}

const engine::MethodTable& ColorSelectButton::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<ColorSelectButton>({
        {"RefreshSelection", &ColorSelectButton::RefreshSelection},
        {"OnPress", &ColorSelectButton::OnPress},
    });
    return table;
}

void ColorSelectButton::OnPress() {
    if (ColorSelectController* controller = ColorSelectController::Instance)
        controller->OnSelectColor(_index);
}

void ColorSelectButton::RefreshSelection() {
    const ColorSelectController* controller = ColorSelectController::Instance;
    if (engine::GameObject* frame = _selectGraphic.Get())
        frame->SetActive(controller && controller->SelectedColor == _index);
}

} // namespace pinfolk
