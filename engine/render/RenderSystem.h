#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

// Simulates particles in the effects phase and, in the render phase, runs the 2D painters, draws every
// enabled camera's view in order of depth, then the screen draw list.
class RenderSystem final : public System {
  public:
    explicit RenderSystem(std::unique_ptr<Renderer> renderer);
    ~RenderSystem() override;

    // The installed system, or none.
    static RenderSystem* Get();

    Renderer& renderer() { return *renderer_; }
    const FrameData& lastFrame() const { return frame_; }

    void EffectsStep(float delta) override;
    void Render() override;

  private:
    void QueueSpritesAndParticles();

    std::unique_ptr<Renderer> renderer_;
    RenderQueueBuilder builder_;
    FrameData frame_;
    std::vector<Camera*> cameras_;
    std::vector<std::pair<int, uint32_t>> sortKeys_; // sprites' sorting order and place in the list
};

// Opens the window (or the null renderer for headless runs) and registers the render system; a second call
// returns the installed one unchanged. Falls back to headless, with one logged line, when no window can
// be opened.
RenderSystem& InstallRender(const RenderOptions& options = {});
// Unregisters the system and closes its window (tests, and the app at exit).
void ShutdownRender();

} // namespace engine
