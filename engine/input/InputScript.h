#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

// One line of an input script (docs/input-script.md has the format).
struct InputCommand {
    enum class Kind {
        Tap,
        TapObject,
        WaitObject,
        WaitGone,
        Drag,
        Pinch,
        Key,
        Hold,
        Scroll,
        Screenshot,
        Quit
    };
    float time = 0.0f; // seconds since the script started, >= 0
    Kind kind = Kind::Tap;
    Vector2 from{0, 0},
        to{0, 0};         // window pixels, origin top-left: tap point, drag ends; pinch centre, spreads
    int button = 0;       // tap and drag: 0 primary (also a touch), 1 right, 2 middle (mouse only)
    float seconds = 0.0f; // drag and hold durations, >= 0
    float amount = 0.0f;  // scroll: added to the "Mouse ScrollWheel" axis for one frame
    KeyCode key = KeyCode::None;
    std::string text; // tap-object, wait-object and wait-gone name, screenshot file
    int line = 0;     // 1-based line of the script it came from
};

struct InputScript {
    std::vector<InputCommand> commands; // in time order, as written
    std::string error;                  // empty when the whole script is good
    int line = 0; // 1-based line of the first bad line; 0 for a file that cannot be read
    bool ok() const { return error.empty(); }
};

// Reads every line, stopping at the first bad one: an unknown command, a wrong number of arguments, a bad
// number, an unknown key name, or a time before the line above's.
InputScript ParseInputScript(std::string_view text);
InputScript ReadInputScript(const std::string& path);

} // namespace engine
