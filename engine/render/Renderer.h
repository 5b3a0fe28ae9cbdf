#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct FrameData;
class Texture2D;

struct RenderOptions {
    bool headless = false;
    int width = 1280, height = 720; // pixels; a headless run's screen size
    bool fullScreen = false;
    std::string title = "Game";
};

// What draws a frame: the OpenGL window or, for headless runs, nothing at all (it still knows the screen
// size, so cameras project and interfaces lay out).
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual bool headless() const = 0;
    virtual int width() const = 0;  // pixels
    virtual int height() const = 0; // pixels
    virtual bool fullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual void SetSize(int width, int height) = 0;
    // Takes up anti-aliasing and vertical sync from QualitySettings.
    virtual void ApplyQuality() {}

    virtual void DrawFrame(const FrameData& frame) = 0;

    // The last frame drawn, as a PNG file; false (and one logged line) when there is none or the file
    // cannot be written.
    virtual bool Screenshot(const std::string& path) = 0;
    // The last frame drawn, RGBA8, rows bottom-up.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    // The pointer image; none restores the system's arrow. hotspot in pixels from the top-left.
    virtual void SetCursor(const Texture2D* texture, Vector2 hotspot) {}

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int triangles = 0;
        int worldQuads = 0;
        int screenQuads = 0;
    };
    const Stats& lastFrameStats() const { return stats_; }

    // Null when the window or its OpenGL 3.3 context cannot be made (one logged line).
    static std::unique_ptr<Renderer> CreateGL(const RenderOptions& options);
    static std::unique_ptr<Renderer> CreateNull(int width, int height);

  protected:
    Stats stats_;
};

} // namespace engine
