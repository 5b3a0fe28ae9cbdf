#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace pinfolk {

// The battle scene's message window: it stops the game (time scale 0) from showing until OK.
class NotificationUI : public engine::Behaviour {
  public:
    static inline NotificationUI* Instance = nullptr;

    engine::Ref<engine::GameObject> _window;
    engine::Ref<engine::Text> _text;

    // While open, a second message replaces the text.
    void ShowNotification(std::string_view text);
    // Resumes at time scale 1, whatever it was before the message.
    void OnButtonOk();
    // The window of the current scene's notification is showing.
    static bool IsUIActive();

    void Start() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
