#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// The game's SDL window with its OpenGL 3.3 core context: resizable, with a full-screen toggle.
class Window {
  public:
    // None (and one logged line) when there is no display or no OpenGL 3.3 core context.
    static std::unique_ptr<Window> Open(const RenderOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size of what OpenGL draws to, in pixels.
    void DrawableSize(int& width, int& height) const;
    bool fullScreen() const;
    void SetFullScreen(bool on);
    void SetSize(int width, int height);
    // 0 = off; any other count waits for one vertical blank (the most SDL offers).
    void SetVSync(int count);
    void Swap();
    // hotspot from the top-left, pixels; none restores the arrow.
    void SetCursor(const Texture2D* texture, Vector2 hotspot);

  private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
