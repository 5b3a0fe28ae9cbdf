/*
 * Passes all three strings unchanged to GameEvents::ShowMessage, which does the rest.
 */
#include "ui/NativeDialog.h"

#include "model/GameEvents.h"

namespace pinfolk {

void NativeDialog::Show(std::string_view title, std::string_view message, std::string_view buttonText) {
    GameEvents::ShowMessage(title, message, buttonText);
}

} // namespace pinfolk
