/*
 * Logs player messages and passes them to the presenter when one is set; a store notice that finds
 * none waits in a single slot.
 */
#include "model/GameEvents.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace pinfolk {

void GameEvents::ShowMessage(std::string_view title, std::string_view message, std::string_view buttonText) {
    std::string line = "SHOW NOTIFICATION ";
    line += title;
    line += " |";
    line += message;
    engine::Log::Info(line);
    if (messagePresenter) messagePresenter(message);
}

namespace {
std::string pendingStoreNotice;
}

void GameEvents::ShowStoreNotice(std::string_view message) {
    if (messagePresenter) {
        ShowMessage("Pinfolk", message, "OK");
        return;
    }
    engine::Log::Warning(std::string("Notice for the player: ") + std::string(message));
    pendingStoreNotice = message;
}

std::string GameEvents::TakeStoreNotice() {
    // Reading empties the slot, so a kept notice is handed out once.
    return std::exchange(pendingStoreNotice, {});
}

} // namespace pinfolk
