#pragma once
#include "engine/core/Math.h"
#include "engine/render/QualitySettings.h"

namespace engine {

// An axis-aligned box (world or light space); empty until something is added.
struct ShadowBox {
    Vector3 lo{1e30f}, hi{-1e30f};
    bool empty() const { return lo.x > hi.x || lo.y > hi.y || lo.z > hi.z; }
    void Add(const Vector3& a, const Vector3& b) {
        lo = glm::min(lo, a);
        hi = glm::max(hi, b);
    }
    bool Contains(const ShadowBox& o) const {
        return glm::all(glm::lessThanEqual(lo, o.lo)) && glm::all(glm::lessThanEqual(o.hi, hi));
    }
    bool Meets(const ShadowBox& o) const {
        return glm::all(glm::lessThanEqual(lo, o.hi)) && glm::all(glm::lessThanEqual(o.lo, hi));
    }
};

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
    Vector3 corners[kMaxCascades][8];            // world corners of each cascade's slice of the view
    // Light-space box of what may read each cascade: its slice, or the part of it on receivers (see
    // BoundShadowReceivers), two texels wider. A caster beside it or wholly behind it shades nothing there.
    ShadowBox readers[kMaxCascades];
    // The same as world planes (inside where dot(n, p) + w >= 0, n of length 1): the slice's six, then the
    // receivers' box's six once bound.
    Vector4 readerPlanes[kMaxCascades][12];
    int readerPlaneCount = 0;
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
// A box round every point on `receivers` that casters inside `casters` can shade with light travelling
// along `lightDirection`: the casters' box swept along the light for as long as it meets the receivers'
// box, cut to that box. Empty where the two never meet. Surfaces outside it need no shadow look-up.
ShadowBox ShadowReach(const ShadowBox& casters, const Vector3& lightDirection, const ShadowBox& receivers);

// Narrows each cascade's readers to the part of its slice inside the world box round all receivers.
void BoundShadowReceivers(ShadowCascades& s, const ShadowBox& receivers);
// The cascades (a bit each) whose readers a caster inside the world sphere can shade: the sphere swept along
// the light meets them.
unsigned ShadowCascadeMask(const ShadowCascades& s, const Vector3& centre, float radius);
// World units across one texel of cascade `i`.
float ShadowTexel(const ShadowCascades& s, int i);

// Tiles across and down the depth texture for `count` cascades.
inline int ShadowTileColumns(int count) {
    return count > 1 ? 2 : 1;
}
inline int ShadowTileRows(int count) {
    return count > 2 ? 2 : 1;
}

} // namespace engine
