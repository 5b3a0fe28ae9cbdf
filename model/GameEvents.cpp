#include "model/GameEvents.h"

#include <string>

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

} // namespace pinfolk
