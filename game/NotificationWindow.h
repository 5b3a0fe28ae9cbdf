#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace pinfolk {

// The map screen's message window; unlike the battle's, it does not stop the game.
class NotificationWindow : public engine::Behaviour {
  public:
    static inline NotificationWindow* Instance = nullptr;

    engine::Ref<engine::GameObject> _window;
    // Rich text.
    engine::Ref<engine::Text> _notificationText;

    void ShowNotification(std::string_view text);
    void OnButtonOk();

    void Start() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
