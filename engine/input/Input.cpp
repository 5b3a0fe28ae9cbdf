/*
 * Answers game code's questions about the current frame by reading the state held in the
 * InputSystem singleton; nothing here changes that state. Buttons and keys go through two checked
 * lookups that return an Edge, and each query picks one flag of it. Positions are flipped to a
 * bottom-left origin on the way out, while the touch list is already stored that way.
 */
#include "engine/input/Input.h"

#include <cassert>

#include "engine/input/InputSystem.h"

#include <SDL.h>

namespace engine {
namespace {

const InputSystem::Edge& Button(int button) {
    assert(button >= 0 && button < 3 && "mouse buttons are 0, 1 and 2");
    // With asserts compiled out, a bad index falls back to button 0, so the array is not read out
    // of bounds.
    return InputSystem::Get().button(button >= 0 && button < 3 ? button : 0);
}

const InputSystem::Edge& Key(KeyCode key) {
    assert(key > KeyCode::None && key < KeyCode::Count && "not a key");
    return InputSystem::Get().key(key);
}

float KeyAxis(KeyCode minus1, KeyCode minus2, KeyCode plus1, KeyCode plus2) {
    const bool minus = Input::GetKey(minus1) || Input::GetKey(minus2);
    const bool plus = Input::GetKey(plus1) || Input::GetKey(plus2);
    // Opposite keys cancel: A alone gives 0 - 1 = -1, A with D gives 1 - 1 = 0, and D with
    // RightArrow still gives 1.
    return static_cast<float>(plus) - static_cast<float>(minus);
}

constexpr float kPointerAxisPerPixel = 0.1f;

} // namespace

bool Input::GetMouseButtonDown(int button) {
    return Button(button).down;
}
bool Input::GetMouseButton(int button) {
    return Button(button).held;
}
bool Input::GetMouseButtonUp(int button) {
    return Button(button).up;
}

Vector3 Input::mousePosition() {
    const InputSystem& s = InputSystem::Get();
    const Vector2 p = s.ToScreen(s.pointer());
    return {p.x, p.y, 0.0f};
}

bool Input::GetKeyDown(KeyCode key) {
    return Key(key).down;
}
bool Input::GetKey(KeyCode key) {
    return Key(key).held;
}
bool Input::GetKeyUp(KeyCode key) {
    return Key(key).up;
}

bool Input::anyKeyDown() {
    const InputSystem& s = InputSystem::Get();
    for (int b = 0; b < 3; ++b)
        if (s.button(b).down) return true;
    // Starts at 1 because value 0 is KeyCode::None, which is not a key.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (s.key(static_cast<KeyCode>(k)).down) return true;
    return false;
}

bool Input::anyKey() {
    const InputSystem& s = InputSystem::Get();
    for (int b = 0; b < 3; ++b)
        if (s.button(b).held) return true;
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (s.key(static_cast<KeyCode>(k)).held) return true;
    return false;
}

float Input::GetAxis(std::string_view axisName) {
    const InputSystem& s = InputSystem::Get();
    if (axisName == "Mouse X") return s.motion().x * kPointerAxisPerPixel;
    // Stored motion has y down, hence the sign: a pointer moved 10 pixels down the window gives
    // -1.0.
    if (axisName == "Mouse Y") return -s.motion().y * kPointerAxisPerPixel;
    if (axisName == "Mouse ScrollWheel") return s.scroll();
    if (axisName == "Horizontal")
        return KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (axisName == "Vertical") return KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    assert(false && "unknown input axis");
    return 0.0f;
}

bool Input::touchSupported() {
    // Without SDL's video subsystem the answer is false and the device list is not asked for.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0;
}

int Input::touchCount() {
    return static_cast<int>(InputSystem::Get().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = InputSystem::Get().touches();
    assert(index >= 0 && index < static_cast<int>(touches.size()) && "touch index out of range");
    // In builds without asserts a bad index yields a default Touch, whose phase is Began.
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[index].touch;
}

} // namespace engine
