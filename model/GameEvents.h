#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace pinfolk {

// Notices between the flow and the screens above it, which the flow cannot name.
struct GameEvents {
    GameEvents() = delete;

    // The fight has started: the placement grid hides its cells.
    static inline engine::Event PlacementGridHidden;
    // A battle restarts: the placement grid frees its cells and shows them again.
    static inline engine::Event PlacementGridRestarted;
    // The player picked an army colour on the colour screen: units repaint, swatches move their frame.
    static inline engine::Event ColorSelected;

    // Shows a short message to the player: logs it, then hands it to the presenter the user interface set
    // (none headless, or in a scene without a notification window).
    static void ShowMessage(std::string_view title, std::string_view message, std::string_view buttonText);
    using MessagePresenter = void (*)(std::string_view message);
    static inline MessagePresenter messagePresenter = nullptr;
    // A notice about the player's stored progress: shown now if a presenter is set, else kept (the latest
    // one) until a presenter takes it with TakeStoreNotice.
    static void ShowStoreNotice(std::string_view message);
    static std::string TakeStoreNotice();
};

} // namespace pinfolk
