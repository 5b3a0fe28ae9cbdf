/*
 * Shows a message in a window that starts hidden and stays up until OnButtonOk hides it; Instance
 * refers to the window started last.
 */
#include "game/NotificationWindow.h"

#include "engine/widgets/Text.h"

namespace pinfolk {

void NotificationWindow::Start() {
    Instance = this;
    if (engine::GameObject* window = _window.Get()) window->SetActive(false);
}

void NotificationWindow::OnDestroy() {
    // A window started later may own Instance by now, so only the window's own pointer is cleared.
    if (Instance == this) Instance = nullptr;
}

void NotificationWindow::ShowNotification(std::string_view text) {
    if (engine::GameObject* window = _window.Get()) window->SetActive(true);
    if (engine::Text* label = _notificationText.Get()) label->set_text(text);
}

void NotificationWindow::OnButtonOk() {
    if (engine::GameObject* window = _window.Get()) window->SetActive(false);
}

const engine::MethodTable& NotificationWindow::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<NotificationWindow>({{"OnButtonOk", &NotificationWindow::OnButtonOk}});
    return table;
}

} // namespace pinfolk
