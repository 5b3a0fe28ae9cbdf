#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shadows.h"

namespace engine {

class Mesh;

// One instance of an instanced draw: 80 bytes, as the vertex shader reads it.
struct InstanceData {
    Matrix4 model;
    Vector4 color;
};

// Instances of one mesh with one texture and render mode, drawn in one call.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    TextureHandle texture;           // none: untextured
    Vector4 uvTransform{1, 1, 0, 0}; // scale x, y, offset x, y
    RenderMode mode = RenderMode::Opaque;
    bool lit = true;
    bool mirrored = false; // negative scale: triangles wind the other way
    uint32_t firstInstance = 0, instanceCount = 0;
};

struct CameraPass {
    Matrix4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Vector3 position{0, 0, 0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float fieldOfView = 60, aspect = 1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    std::vector<DrawBatch> batches; // opaque first, then transparent, then additive
    // The main camera's pass only: opaque lit batches cast, lit surfaces receive.
    ShadowCascades shadow;
};

struct SceneLighting {
    Vector3 lightDirection{0, -1, 0}; // direction the light travels
    Color lightColor{0, 0, 0, 1};     // colour times intensity; black without a light
    Color ambient;                    // colour times intensity
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor;
    float fogDensity = 0, fogStart = 0, fogEnd = 1;
    Color skyTop, skyHorizon, skyBottom;
};

// Everything one frame draws: camera passes over one array of instances, then the 2D lists.
struct FrameData {
    std::vector<CameraPass> passes;
    std::vector<InstanceData> instances;
    SceneLighting lighting;
    const DrawList2D* lists = nullptr;
    // The batch lists of cleared passes, kept for the next frame's passes so that steady frames allocate
    // nothing.
    std::vector<std::vector<DrawBatch>> spareBatches;
    void Clear() {
        for (CameraPass& pass : passes) {
            pass.batches.clear();
            spareBatches.push_back(std::move(pass.batches));
        }
        passes.clear();
        instances.clear();
    }
};

// Texels along a side of one shadow cascade's tile: more cascades, smaller tiles, so the whole map keeps
// about the texels of one 1024-texel tile (the software rasteriser clears and fills every one each frame).
constexpr int ShadowTileSize(int cascades) {
    return cascades >= 4 ? 512 : cascades >= 2 ? 768 : 1024;
}

// Gathers the enabled mesh renderers that `camera` sees (layer mask, view frustum) into batches, and fits
// the main light's shadow cascades to the main camera as QualitySettings ask.
// Reuses the grouping storage between calls; allocates nothing in steady state.
class RenderQueueBuilder {
  public:
    RenderQueueBuilder();
    ~RenderQueueBuilder();
    RenderQueueBuilder(const RenderQueueBuilder&) = delete;
    RenderQueueBuilder& operator=(const RenderQueueBuilder&) = delete;

    void AddCameraPass(const Camera& camera, int screenWidth, int screenHeight, FrameData& frame);
    static SceneLighting CurrentLighting();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
