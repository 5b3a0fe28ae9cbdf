/*
 * Keeps the state of mouse, keys and touches for one frame at a time. PollInput runs the frame: it
 * refreshes the window size, ages the old state in BeginFrame, then lets SDL events and the
 * scripted input feed new changes in. Both kinds of source are meant to meet in the same Press,
 * Release and touch methods, which set the one-frame flags. A press and release within one frame
 * are spread over two, using releaseNext for keys and buttons and endNext for touches.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

constexpr float kScrollPerNotch = 0.1f;

// Maps by key symbol, so the keyboard layout decides which letter counts. The range branches need
// the letters, digits and function keys to be consecutive in KeyCode as they are in SDL: SDLK_c is
// 2 past SDLK_a, giving A + 2 = C. Symbols without a mapping become None, which KeyDown and KeyUp
// ignore.
KeyCode FromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD:
        return KeyCode::Period;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return KeyCode::Minus;
    case SDLK_SEMICOLON:
    case SDLK_COLON:
        return KeyCode::Semicolon;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    // The back button of Android devices acts as Escape.
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, the reverse of the order used here. Extra
// buttons become -1, which PointerDown and PointerUp do not press, though they still move the
// pointer.
int ButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

InputSystem& InputSystem::Get() {
    static InputSystem system;
    return system;
}

InputSystem::InputSystem() = default;

void InstallInput() {
    World::Get().AddSystem(&InputSystem::Get());
}

void InputSystem::SetScreenSize(int width, int height) {
    // Drops the source, or the next PollInput would overwrite the size given here.
    sizeSource_ = nullptr;
    // At least one pixel, even when a minimised window reports 0.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void InputSystem::SetScreenSizeSource(std::function<std::pair<int, int>()> source) {
    sizeSource_ = std::move(source);
}

void InputSystem::PollInput() {
    if (sizeSource_) {
        auto [w, h] = sizeSource_();
        width_ = std::max(1, w);
        height_ = std::max(1, h);
    }
    // Must come before the sources act, since it clears the down and up flags, motion and scroll
    // they are about to set. The size is refreshed earlier still, because ToScreen needs the
    // current height to flip y.
    BeginFrame();
    if (sdlPolling_) PollSdl();
    ScriptedInput::Step(*this);
}

void InputSystem::BeginFrame() {
    auto next = [](Edge& e) {
        e.down = e.up = false;
        // Carries out a release held back by Release. A key pressed and released in frame 5 shows
        // down and held in frame 5, then up and no longer held in frame 6.
        if (e.releaseNext) {
            e.releaseNext = false;
            e.held = false;
            e.up = true;
        }
    };
    for (Edge& e : buttons_)
        next(e);
    for (Edge& e : keys_)
        next(e);
    motion_ = {0, 0};
    scroll_ = 0.0f;
    // Ended and canceled touches have been visible for their one frame. They must go before the
    // loop below, which would otherwise set them back to Stationary.
    std::erase_if(touches_, [](const TouchRecord& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TouchRecord& t : touches_) {
        t.touch.deltaPosition = {0, 0};
        // Each surviving touch starts the frame as Stationary until a move arrives, unless its
        // finger already lifted in the frame it began.
        t.touch.phase = t.endNext ? TouchPhase::Ended : TouchPhase::Stationary;
        t.endNext = false;
    }
}

void InputSystem::Press(Edge& e) {
    // A repeated press of something already held, from the same or another source, gives no second
    // down.
    if (e.held) return;
    e.held = e.down = true;
}

void InputSystem::Release(Edge& e) {
    // Ignores a release without a press, and a second one while the first is still waiting for the
    // next frame.
    if (!e.held || e.releaseNext) return;
    if (e.down) {
        e.releaseNext = true; // seen as held for this frame, released on the next
        return;
    }
    e.held = false;
    e.up = true;
}

void InputSystem::PointerMove(Vector2 windowPixel, bool countsAsMotion) {
    // Has to read the old pointer_ before the next line replaces it. With countsAsMotion false the
    // pointer jumps without showing on the mouse axes.
    if (countsAsMotion) motion_ += windowPixel - pointer_;
    pointer_ = windowPixel;
}

void InputSystem::PointerDown(int button, Vector2 windowPixel) {
    // The pointer takes the position of the click without adding to motion_.
    pointer_ = windowPixel;
    if (button >= 0 && button < 3) Press(buttons_[button]);
}

void InputSystem::PointerUp(int button, Vector2 windowPixel) {
    pointer_ = windowPixel;
    if (button >= 0 && button < 3) Release(buttons_[button]);
}

void InputSystem::KeyDown(KeyCode key) {
    // The range check keeps the index inside keys_ and filters out None, which stands for unmapped
    // keys.
    if (key > KeyCode::None && key < KeyCode::Count) Press(keys_[static_cast<size_t>(key)]);
}

void InputSystem::KeyUp(KeyCode key) {
    if (key > KeyCode::None && key < KeyCode::Count) Release(keys_[static_cast<size_t>(key)]);
}

void InputSystem::Scroll(float axisAmount) {
    // Adds up, so several wheel events in one frame are all counted.
    scroll_ += axisAmount;
}

// Finds the live touch of a source's finger. Touches that have ended or are about to are passed
// over, so an id reused within the same frame starts a new touch. The pointer points into touches_
// and is good only until that vector changes.
InputSystem::TouchRecord* InputSystem::FindTouch(int64_t id) {
    for (TouchRecord& t : touches_)
        if (t.sourceId == id && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled &&
            !t.endNext)
            return &t;
    return nullptr;
}

void InputSystem::FingerDown(int64_t id, Vector2 windowPixel) {
    if (FindTouch(id)) return;
    int fingerId = 0;
    // Takes the lowest number no record uses: with 0 and 2 present the new finger gets 1. An ended
    // touch keeps its number until BeginFrame removes it.
    while (std::any_of(touches_.begin(), touches_.end(),
                       [&](const TouchRecord& t) { return t.touch.fingerId == fingerId; }))
        ++fingerId;
    TouchRecord t;
    t.sourceId = id;
    t.touch.fingerId = fingerId;
    t.touch.position = ToScreen(windowPixel);
    t.touch.phase = TouchPhase::Began;
    touches_.push_back(t);
}

void InputSystem::MoveTouch(TouchRecord& t, Vector2 windowPixel) {
    const Vector2 p = ToScreen(windowPixel);
    if (p == t.touch.position) return;
    // Sums all moves of the frame. Both positions are already flipped, so the delta has y up.
    t.touch.deltaPosition += p - t.touch.position;
    t.touch.position = p;
    // Only Stationary changes, so a finger that lands and moves in one frame is still reported as
    // Began.
    if (t.touch.phase == TouchPhase::Stationary) t.touch.phase = TouchPhase::Moved;
}

void InputSystem::FingerMove(int64_t id, Vector2 windowPixel) {
    if (TouchRecord* t = FindTouch(id)) MoveTouch(*t, windowPixel);
}

void InputSystem::FingerUp(int64_t id, Vector2 windowPixel) {
    TouchRecord* t = FindTouch(id);
    if (!t) return;
    // Records the lifting position first, so the last frame of the touch has its final position
    // and delta.
    MoveTouch(*t, windowPixel);
    // Ending at once would hide Began from game code, so the end waits for the next BeginFrame.
    if (t->touch.phase == TouchPhase::Began)
        t->endNext = true;
    else
        t->touch.phase = TouchPhase::Ended;
}

void InputSystem::CancelTouches() {
    for (TouchRecord& t : touches_)
        t.touch.phase = TouchPhase::Canceled;
}

void InputSystem::ResetState() {
    // Clears the edges outright, so no up is reported for what was held.
    for (Edge& e : buttons_)
        e = {};
    for (Edge& e : keys_)
        e = {};
    pointer_ = motion_ = {0, 0};
    scroll_ = 0.0f;
    touches_.clear();
    ScriptedInput::Reset();
}

void InputSystem::PollSdl() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleSdlEvent(event);
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            Application::Quit();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            width_ = std::max(1, static_cast<int>(event.window.data1));
            height_ = std::max(1, static_cast<int>(event.window.data2));
            // Runs after the size is stored and clamped, so the handler gets at least 1 x 1.
            if (resizeHandler_) resizeHandler_(width_, height_);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // A finger lifted while the window lacks focus may not be reported, which would leave
            // its touch down.
            CancelTouches();
        }
        break;
    case SDL_MOUSEMOTION:
        // Uses SDL's relative values rather than a position difference, so motion still counts in
        // relative mouse mode, where the cursor stays put.
        motion_ += Vector2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
        pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const Vector2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        const int b = ButtonFromSdl(event.button.button);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            PointerDown(b, at);
        else
            PointerUp(b, at);
        break;
    }
    case SDL_MOUSEWHEEL: {
        float notches = static_cast<float>(event.wheel.y);
        // Undoes the system's reversed scrolling, so that away from the user stays positive.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        Scroll(notches * kScrollPerNotch);
        break;
    }
    case SDL_KEYDOWN:
        // Auto-repeat is dropped here; after ResetState a repeat from a key still held would
        // otherwise look like a new press.
        if (!event.key.repeat) KeyDown(FromSdl(event.key.keysym.sym));
        break;
    case SDL_KEYUP:
        KeyUp(FromSdl(event.key.keysym.sym));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions come normalised to the window.
        const Vector2 at{event.tfinger.x * static_cast<float>(width_),
                         event.tfinger.y * static_cast<float>(height_)};
        // SDL's own finger id can be any 64-bit value, so it serves only to match events; game
        // code sees the small fingerId.
        const int64_t id = static_cast<int64_t>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN)
            FingerDown(id, at);
        else if (event.type == SDL_FINGERMOTION)
            FingerMove(id, at);
        else
            FingerUp(id, at);
        break;
    }
    default:
        break;
    }
}

} // namespace engine
