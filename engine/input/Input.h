#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;            // small and stable while the finger stays down; the lowest free one
    Vector2 position{0, 0};      // window pixels, origin bottom-left
    Vector2 deltaPosition{0, 0}; // pixels moved since the last frame (y up)
    TouchPhase phase = TouchPhase::Began;
};

// This frame's input, read by game code. Input is read at the start of each frame (the input phase): a
// press or release is seen as such ("Down", "Up", Began, Ended) during exactly that one frame, and a press
// and release that both arrive within one frame are seen on two consecutive frames. Mouse buttons: 0 the
// primary (left), 1 the secondary (right), 2 the middle. Touches also press and move the mouse.
class Input {
  public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Window pixels, origin bottom-left; z is 0.
    static Vector3 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A key or mouse button went down this frame.
    static bool anyKeyDown();
    static bool anyKey();

    // "Mouse X", "Mouse Y": pointer movement this frame, 0.1 per pixel (y up);
    // "Mouse ScrollWheel": 0.1 per wheel notch this frame (away from the user is positive);
    // "Horizontal", "Vertical": -1, 0 or 1 from A/D or Left/Right, S/W or Down/Up.
    // Any other name is a programmer's error.
    static float GetAxis(std::string_view axisName);

    static int touchCount();
    // The machine has a touch screen (none headless).
    static bool touchSupported();
    static Touch GetTouch(int index); // index in [0, touchCount())
};

} // namespace engine
