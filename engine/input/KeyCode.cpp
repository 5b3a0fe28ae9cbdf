/*
 * Translates between KeyCode values and their names through one table indexed by the enum's value.
 * Lookup by name scans the table without regard to case, after a shortcut for single digits;
 * lookup by value indexes it directly.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// The order must match the enum exactly. A name too many fails to compile, but one too few
// compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",       "Backspace",   "Tab",
    "Return",     "Escape",      "Space",
    "Delete",     "Alpha0",      "Alpha1",
    "Alpha2",     "Alpha3",      "Alpha4",
    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",     "Alpha9",      "A",
    "B",          "C",           "D",
    "E",          "F",           "G",
    "H",          "I",           "J",
    "K",          "L",           "M",
    "N",          "O",           "P",
    "Q",          "R",           "S",
    "T",          "U",           "V",
    "W",          "X",           "Y",
    "Z",          "UpArrow",     "DownArrow",
    "RightArrow", "LeftArrow",   "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",         "Period",
    "Minus",      "Semicolon",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Digits are listed as "Alpha0" to "Alpha9", so "7" is worked out as Alpha0 + 7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    // Starts past index 0, so the name "None" is not found.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (SameIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    // Values outside the table, Count among them, give an empty view.
    return i < kNames.size() ? kNames[i] : std::string_view();
}

} // namespace engine
