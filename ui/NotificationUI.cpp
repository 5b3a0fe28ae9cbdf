/*
 * Shows messages that reach it through GameEvents::messagePresenter. Start registers Present
 * there, and Present forwards to the current Instance. Showing a message stops game time, and
 * OnButtonOk starts it again and hides the window.
 */
#include "ui/NotificationUI.h"

#include "engine/core/Time.h"
#include "engine/widgets/Text.h"
#include "model/GameEvents.h"

namespace pinfolk {

namespace {
void Present(std::string_view message) {
    if (NotificationUI* notification = NotificationUI::Instance) notification->ShowNotification(message);
}
} // namespace

void NotificationUI::Start() {
    Instance = this;
    GameEvents::messagePresenter = &Present;
    // Hidden before the stored notice is shown; the other way round, the notice would vanish with
    // the game still stopped and no OK button to press.
    if (engine::GameObject* window = _window.Get()) window->SetActive(false);
    // A notice about the stored progress from before this scene had a window.
    if (const std::string notice = GameEvents::TakeStoreNotice(); !notice.empty()) ShowNotification(notice);
}

void NotificationUI::OnDestroy() {
    // If a newer instance has taken over, its registration must stay.
    if (Instance != this) return;
    Instance = nullptr;
    if (GameEvents::messagePresenter == &Present) GameEvents::messagePresenter = nullptr;
}

void NotificationUI::ShowNotification(std::string_view text) {
    if (engine::Text* label = _text.Get()) label->set_text(text);
    engine::Time::set_timeScale(0.0f);
    if (engine::GameObject* window = _window.Get()) window->SetActive(true);
}

void NotificationUI::OnButtonOk() {
    engine::Time::set_timeScale(1.0f);
    if (engine::GameObject* window = _window.Get()) window->SetActive(false);
}

bool NotificationUI::IsUIActive() {
    if (!Instance) return false;
    const engine::GameObject* window = Instance->_window.Get();
    return window && window->activeSelf();
}

const engine::MethodTable& NotificationUI::Methods() const {
    // Built once, on the first call, and shared by all instances; it ties the text name to the
    // handler.
    static const engine::MethodTable table =
        engine::MakeMethods<NotificationUI>({{"OnButtonOk", &NotificationUI::OnButtonOk}});
    return table;
}

} // namespace pinfolk
