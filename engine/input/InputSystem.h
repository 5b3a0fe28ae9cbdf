#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

// Owns the input state behind Input and takes part in the frame's input phase: it begins a new frame of
// input (the last frame's presses and releases are forgotten), reads SDL's events when polling is on, then
// lets the scripted input (ScriptedInput.h) act. Sources feed it in window pixels with the origin at the
// top-left, as SDL reports them; Input answers with the origin at the bottom-left.
class InputSystem final : public System {
  public:
    static InputSystem& Get();

    void PollInput() override;

    // The window's size in pixels, for turning positions upside down. 1280 x 720 until told; the window's
    // resize events update it. A source, when set, is asked at every input phase (e.g. the render
    // module's screen size, which also covers headless runs).
    void SetScreenSize(int width, int height);
    void SetScreenSizeSource(std::function<std::pair<int, int>()> source);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Called when the window reports a new size (pixels).
    void SetResizeHandler(std::function<void(int, int)> handler) { resizeHandler_ = std::move(handler); }

    // With polling on, every input phase drains SDL's event queue (the window's owner turns it on once
    // SDL's video is up). Closing the window asks the application to quit.
    void SetSdlPolling(bool on) { sdlPolling_ = on; }
    bool sdlPolling() const { return sdlPolling_; }
    void PollSdl();
    void HandleSdlEvent(const SDL_Event& event);

    // ---- feeding, for input sources: window pixels, origin top-left ----
    void PointerMove(Vector2 windowPixel, bool countsAsMotion = true);
    void PointerDown(int button, Vector2 windowPixel);
    void PointerUp(int button, Vector2 windowPixel);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Scroll(float axisAmount); // added to "Mouse ScrollWheel" for this frame
    // `id` is the source's own finger id; touches get their small fingerId here.
    void FingerDown(int64_t id, Vector2 windowPixel);
    void FingerMove(int64_t id, Vector2 windowPixel);
    void FingerUp(int64_t id, Vector2 windowPixel);
    void CancelTouches();

    // Forgets every press, touch and position and stops the scripted input (tests; keeps the settings).
    void ResetState();

    // ---- read by Input ----
    struct Edge {
        bool held = false, down = false, up = false, releaseNext = false;
    };
    const Edge& button(int b) const { return buttons_[b]; }
    const Edge& key(KeyCode k) const { return keys_[static_cast<size_t>(k)]; }
    Vector2 pointer() const { return pointer_; }
    Vector2 motion() const { return motion_; }
    float scroll() const { return scroll_; }
    Vector2 ToScreen(Vector2 windowPixel) const {
        return {windowPixel.x, static_cast<float>(height_) - windowPixel.y};
    }
    struct TouchRecord {
        int64_t sourceId = 0;
        Touch touch;
        bool endNext = false; // released in the frame it began: ends on the next
    };
    const std::vector<TouchRecord>& touches() const { return touches_; }

  private:
    InputSystem();
    void BeginFrame();
    static void Press(Edge& e);
    static void Release(Edge& e);
    TouchRecord* FindTouch(int64_t id);
    void MoveTouch(TouchRecord& t, Vector2 windowPixel);

    Edge buttons_[3];
    Edge keys_[static_cast<size_t>(KeyCode::Count)];
    Vector2 pointer_{0, 0}; // window pixels, top-left origin
    Vector2 motion_{0, 0};  // pixels this frame, y down
    float scroll_ = 0.0f;
    std::vector<TouchRecord> touches_;
    int width_ = 1280, height_ = 720;
    std::function<std::pair<int, int>()> sizeSource_;
    std::function<void(int, int)> resizeHandler_;
    bool sdlPolling_ = false;
};

// Registers the input system with the world, once; later calls do nothing.
void InstallInput();

} // namespace engine
