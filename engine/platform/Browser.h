#pragma once
#include <string>
#include <string_view>

namespace engine {

// Opens a web address in the desktop's browser (or store), through SDL and never through a shell. Only
// http and https addresses without spaces or control characters are opened. Without a window (a headless
// run) the address is only logged and recorded. Main thread only.
class Browser {
  public:
    Browser() = delete;

    // False for an address that is refused or that the desktop could not open (logged either way).
    static bool Open(std::string_view address);
    static bool IsOpenable(std::string_view address);
    // The last address Open was given and accepted; empty before.
    static const std::string& LastOpened();
};

} // namespace engine
