#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace pinfolk {

// Sits on a unit button: the badge with the count of that troop waiting in the build queue, and the
// button's hidden "Stats" panel.
class buttonStats : public engine::Behaviour {
  public:
    static constexpr const char* kStatsChild = "Stats";

    // Shown while the troop is queued.
    engine::Ref<engine::GameObject> BuildQueueVisuals;
    engine::Ref<engine::Text> BuildQueueText;
    engine::Ref<engine::GameObject> statsPanel;

    void Start() override;
    // Pointer notifications of the button; nothing is done with them.
    void OnPointerEnter() {}
    void OnPointerDown() {}
    void OnPointerExit() {}

    // The badge shown with `count` when above 0, hidden otherwise.
    void ShowQueued(int count);
};

} // namespace pinfolk
