#pragma once
#include <string_view>

namespace pinfolk {

// A short message to the player, shown in the battle scene's notification window.
class NativeDialog {
  public:
    NativeDialog() = delete;

    // Logs the title and message; only the message is shown. Without a notification window in the scene
    // the log line is all that happens.
    static void Show(std::string_view title, std::string_view message, std::string_view buttonText);
};

} // namespace pinfolk
