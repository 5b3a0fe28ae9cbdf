#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/Signal.h"

namespace engine {

// The device's alert box, stood in for by a window of our own drawn over everything: a title, a message
// and its buttons, named "Native alert " + caption. Pressing one closes it; the back key presses the
// negative one (the first, leftmost). One alert at a time. Main thread only.
class NativeAlert {
  public:
    using Answer = std::function<void(const std::string& caption)>;

    NativeAlert() = delete;

    // Raises onAlertButton with the caption pressed. Does nothing while an alert is open.
    static void ShowAlert(std::string_view title, std::string_view message, std::string_view positiveButton,
                          std::string_view negativeButton);
    // Tells `answer` alone which caption was pressed; the buttons stand left to right in the order given,
    // the negative one first.
    // False, showing nothing, while an alert is open or without buttons.
    static bool ShowChoice(std::string_view title, std::string_view message,
                           const std::vector<std::string>& buttons, Answer answer);
    static bool IsShowing();

    static inline Signal<const std::string&> onAlertButton;
};

} // namespace engine
