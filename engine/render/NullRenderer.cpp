/*
 * Stands in for a drawing renderer when there is no screen: size and full-screen state are stored
 * and reported back, frames are dropped, and requests for an image fail. CreateNull is the way to
 * get one, as the class is local here.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Headless runs: draws nothing, but keeps a screen size for cameras and layout.
class NullRenderer final : public Renderer {
  public:
    // At least 1 each way, so dividing by either side is defined.
    NullRenderer(int w, int h) : width_(std::max(w, 1)), height_(std::max(h, 1)) {}
    bool headless() const override { return true; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool fullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool on) override { fullScreen_ = on; }
    void SetSize(int w, int h) override {
        // Refused as a pair: 0 by 600 changes neither side.
        if (w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }
    void DrawFrame(const FrameData&) override {}
    bool Screenshot(const std::string& path) override {
        Log::Error("Screenshot " + path + " not taken: a headless run draws no frames");
        return false;
    }
    // The output arguments stay untouched, so callers must check the result.
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

  private:
    int width_, height_;
    bool fullScreen_ = false;
};

} // namespace

std::unique_ptr<Renderer> Renderer::CreateNull(int width, int height) {
    return std::make_unique<NullRenderer>(width, height);
}

} // namespace engine
