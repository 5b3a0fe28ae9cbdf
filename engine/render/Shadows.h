#pragma once
#include "engine/core/Math.h"
#include "engine/render/QualitySettings.h"

namespace engine {

// The sun's shadow map for one camera: up to four cascades, each a slice of the camera's view up to the
// shadow distance, drawn into its own square tile of one depth texture, two tiles to a row.
struct ShadowCascades {
    static constexpr int kMaxCascades = 4;
    int count = 0; // 0: no shadows
    bool soft = false;
    int tileSize = 0;                     // texels along a side of one cascade's tile
    Matrix4 viewProjection[kMaxCascades]; // world to the cascade's clip space (its tile's viewport)
    Matrix4 sampling[kMaxCascades];       // world to depth-texture coordinates and depth, 0 to 1
    // The same as the light's turn, then a scale and an offset a cascade: sampling = scale, offset of
    // lightView.
    Matrix4 lightView{1.0f};
    Vector3 scale[kMaxCascades], offset[kMaxCascades];
    float splitFar[kMaxCascades] = {0, 0, 0, 0}; // view depth where each cascade ends, world units
    float distance = 0;                          // view depth where shadows have faded out, world units
};

struct ShadowView {
    Vector3 position{0, 0, 0};
    Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float fieldOfView = 60; // vertical, degrees
    float aspect = 1;
    float nearClip = 0.3f, farClip = 1000.0f; // world units
};

// Splits the view from its near plane to `distance` into `count` cascades (1, 2 or 4) and fits each to the
// light travelling along `lightDirection`. Close fit bounds each slice tightly as the camera looks now;
// stable fit bounds it by a sphere and moves in whole texels, so that shadow edges do not crawl as the camera
// turns and pans.
ShadowCascades FitShadowCascades(const ShadowView& view, const Vector3& lightDirection, float distance,
                                 int count, ShadowProjection projection, int tileSize);
// Tiles across and down the depth texture for `count` cascades.
inline int ShadowTileColumns(int count) {
    return count > 1 ? 2 : 1;
}
inline int ShadowTileRows(int count) {
    return count > 2 ? 2 : 1;
}

} // namespace engine
