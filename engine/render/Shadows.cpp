#include "engine/render/Shadows.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Light space turns with the light alone, never with the camera, so that a stable fit can snap in it.
Matrix4 LightView(const Vector3& lightDirection) {
    const Vector3 z = glm::normalize(lightDirection);
    const Vector3 hint = std::fabs(z.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    const Vector3 x = glm::normalize(glm::cross(hint, z));
    const Vector3 y = glm::cross(z, x);
    Matrix4 m(1.0f);
    for (int c = 0; c < 3; ++c) {
        m[c][0] = x[c];
        m[c][1] = y[c];
        m[c][2] = z[c];
    }
    return m;
}

// Nearer splits by ratio, farther ones evenly: half of each.
float SplitDepth(float nearClip, float farDepth, int i, int count) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    const float logSplit = nearClip * std::pow(farDepth / nearClip, t);
    const float evenSplit = nearClip + (farDepth - nearClip) * t;
    return 0.5f * (logSplit + evenSplit);
}

} // namespace

ShadowCascades FitShadowCascades(const ShadowView& view, const Vector3& lightDirection, float distance,
                                 int count, ShadowProjection projection, int tileSize) {
    ShadowCascades out;
    const float nearClip = std::max(view.nearClip, 1e-3f);
    const float farDepth = std::min(distance, view.farClip);
    if (count < 1 || tileSize < 1 || farDepth <= nearClip || glm::length(lightDirection) < 1e-6f) return out;
    count = count >= 4 ? 4 : count >= 2 ? 2 : 1;
    out.count = count;
    out.tileSize = tileSize;
    out.distance = farDepth;

    const Matrix4 lightView = LightView(lightDirection);
    out.lightView = lightView;
    const float tanV = std::tan(0.5f * std::clamp(view.fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad);
    const float tanH = tanV * view.aspect;
    const float diag = std::sqrt(tanV * tanV + tanH * tanH); // off-axis reach of a corner per unit of depth
    const int columns = ShadowTileColumns(count), rows = ShadowTileRows(count);
    // Casters between the sun and a slice stand in front of it in light space.
    constexpr float kCasterReach = 100.0f;

    float sliceNear = nearClip;
    for (int i = 0; i < count; ++i) {
        const float sliceFar = i + 1 == count ? farDepth : SplitDepth(nearClip, farDepth, i + 1, count);
        out.splitFar[i] = sliceFar;
        Vector3 lo, hi;
        if (projection == ShadowProjection::StableFit) {
            // The smallest sphere round the slice has its centre on the view axis.
            float c = 0.5f * (sliceNear + sliceFar) * (1.0f + diag * diag);
            c = std::min(c, sliceFar);
            const float toNear = std::hypot(c - sliceNear, sliceNear * diag);
            const float toFar = std::hypot(sliceFar - c, sliceFar * diag);
            float radius = std::ceil(std::max(toNear, toFar) * 16.0f) / 16.0f;
            Vector3 centre = Vector3(lightView * Vector4(view.position + view.forward * c, 1.0f));
            const float texel = 2.0f * radius / static_cast<float>(tileSize);
            centre.x = std::floor(centre.x / texel) * texel;
            centre.y = std::floor(centre.y / texel) * texel;
            lo = centre - Vector3(radius);
            hi = centre + Vector3(radius);
        } else {
            lo = Vector3(1e30f);
            hi = Vector3(-1e30f);
            for (float d : {sliceNear, sliceFar})
                for (float sx : {-1.0f, 1.0f})
                    for (float sy : {-1.0f, 1.0f}) {
                        const Vector3 corner = view.position + view.forward * d +
                                               view.right * (sx * d * tanH) + view.up * (sy * d * tanV);
                        const Vector3 p = Vector3(lightView * Vector4(corner, 1.0f));
                        lo = glm::min(lo, p);
                        hi = glm::max(hi, p);
                    }
            // A texel's margin, for the filtered look-up at the edge.
            const float margin = 2.0f * std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(tileSize);
            lo -= Vector3(margin, margin, 0);
            hi += Vector3(margin, margin, 1.0f);
        }
        lo.z -= kCasterReach;
        const Matrix4 proj = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
        out.viewProjection[i] = proj * lightView;
        const float col = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
        Matrix4 toTexture(1.0f);
        toTexture[0][0] = 0.5f / static_cast<float>(columns);
        toTexture[1][1] = 0.5f / static_cast<float>(rows);
        toTexture[2][2] = 0.5f;
        toTexture[3] = Vector4((0.5f + col) / static_cast<float>(columns),
                               (0.5f + row) / static_cast<float>(rows), 0.5f, 1.0f);
        out.sampling[i] = toTexture * out.viewProjection[i];
        const Matrix4 toCascade = toTexture * proj; // diagonal: orthographic, then to the tile
        out.scale[i] = {toCascade[0][0], toCascade[1][1], toCascade[2][2]};
        out.offset[i] = Vector3(toCascade[3]);
        sliceNear = sliceFar;
    }
    return out;
}

} // namespace engine
