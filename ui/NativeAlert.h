#pragma once
#include <string>
#include <string_view>

#include "engine/widgets/Signal.h"

namespace pinfolk {

// The device's alert box, stood in for by a window of our own drawn over everything: a title, a message
// and two buttons. Pressing one closes it and raises onAlertButton with that button's caption.
class NativeAlert {
  public:
    NativeAlert() = delete;

    // Does nothing while an alert is open. Its buttons are named "Native alert " + caption.
    static void ShowAlert(std::string_view title, std::string_view message, std::string_view positiveButton,
                          std::string_view negativeButton);
    static bool IsShowing();

    static inline engine::Signal<const std::string&> onAlertButton;
};

} // namespace pinfolk
