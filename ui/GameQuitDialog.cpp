#include "ui/GameQuitDialog.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "ui/NativeAlert.h"

namespace pinfolk {

void GameQuitDialog::OnEnable() {
    listener_ = NativeAlert::onAlertButton.AddListener(this, &GameQuitDialog::OnAlertButton);
}

void GameQuitDialog::OnDisable() {
    NativeAlert::onAlertButton.RemoveListener(listener_);
    listener_ = 0;
}

void GameQuitDialog::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        NativeAlert::ShowAlert("Brawlquill", "Are you sure you want to quit?", OkButton, CancelButton);
}

void GameQuitDialog::OnAlertButton(const std::string& caption) {
    if (caption == CancelButton) return;
    engine::Application::Quit();
}

} // namespace pinfolk
