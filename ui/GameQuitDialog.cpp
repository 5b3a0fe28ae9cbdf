/*
 * Asks for confirmation on the back key and quits on the answer. Update shows the alert, and the
 * button's caption comes back through the shared alert signal, heard while this component is
 * enabled.
 */
#include "ui/GameQuitDialog.h"

#include "engine/core/World.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/NativeAlert.h"

namespace pinfolk {

void GameQuitDialog::OnEnable() {
    listener_ = engine::NativeAlert::onAlertButton.AddListener(this, &GameQuitDialog::OnAlertButton);
}

void GameQuitDialog::OnDisable() {
    // Removal goes by the id that AddListener returned.
    engine::NativeAlert::onAlertButton.RemoveListener(listener_);
    listener_ = 0;
}

void GameQuitDialog::Update() {
    if (engine::BackKey::Pressed())
        engine::NativeAlert::ShowAlert("Brawlquill", "Are you sure you want to quit?", OkButton,
                                       CancelButton);
}

void GameQuitDialog::OnAlertButton(const std::string& caption) {
    if (caption == CancelButton) return;
    engine::Application::Quit();
}

} // namespace pinfolk
