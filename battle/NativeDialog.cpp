/*
 * Logs a dialog's title and message, then shows the message alone as a notification; without a
 * NotificationUI instance the log line is the only output.
 */
#include "battle/NativeDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "ui/NotificationUI.h"

namespace pinfolk {

void NativeDialog::Show(std::string_view title, std::string_view message, std::string_view buttonText) {
    std::string line = "SHOW NOTIFICATION ";
    line += title;
    line += " |";
    line += message;
    engine::Log::Info(line);
    if (NotificationUI* notification = NotificationUI::Instance) notification->ShowNotification(message);
}

} // namespace pinfolk
