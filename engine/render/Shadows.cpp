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

// Corner k of a slice: bit 2 the far end, bit 1 right, bit 0 up.
constexpr int kSliceEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// Each face of a slice by three corners and the bit the others differ in.
constexpr int kSliceFaces[6][3] = {{0, 1, 2}, {4, 5, 6}, {0, 1, 4}, {2, 3, 6}, {0, 2, 4}, {1, 3, 5}};

// Narrows [t0, t1] to the t where d + t * dd >= 0 (a plane's inside along a line; a line closer to
// parallel than `parallel` is all in or all out); false once nothing is left.
bool NarrowToInside(float d, float dd, float parallel, float& t0, float& t1) {
    if (std::fabs(dd) < parallel) return d >= 0;
    const float t = -d / dd;
    if (dd > 0)
        t0 = std::max(t0, t);
    else
        t1 = std::min(t1, t);
    return t0 <= t1;
}

// Clips the segment a-b to the planes (inside where dot(n, p) + d >= 0); false when nothing is left.
bool ClipSegment(Vector3& a, Vector3& b, const Vector4* planes, int count) {
    float t0 = 0, t1 = 1;
    const Vector3 ab = b - a;
    for (int i = 0; i < count; ++i) {
        const Vector3 n(planes[i]);
        if (!NarrowToInside(glm::dot(n, a) + planes[i].w, glm::dot(n, ab), 1e-12f, t0, t1)) return false;
    }
    const Vector3 start = a;
    a = start + ab * t0;
    b = start + ab * t1;
    return true;
}

} // namespace

float ShadowTexel(const ShadowCascades& s, int i) {
    const float across = static_cast<float>(ShadowTileColumns(s.count) * s.tileSize),
                down = static_cast<float>(ShadowTileRows(s.count) * s.tileSize);
    return std::max(1.0f / (s.scale[i].x * across), 1.0f / (s.scale[i].y * down));
}

void BoundShadowReceivers(ShadowCascades& s, const ShadowBox& receivers) {
    const Vector4 boxPlanes[6] = {{1, 0, 0, -receivers.lo.x}, {-1, 0, 0, receivers.hi.x},
                                  {0, 1, 0, -receivers.lo.y}, {0, -1, 0, receivers.hi.y},
                                  {0, 0, 1, -receivers.lo.z}, {0, 0, -1, receivers.hi.z}};
    for (int i = 0; i < s.count; ++i) {
        const Vector3* c = s.corners[i];
        const Vector4* slicePlanes = s.readerPlanes[i];
        for (int f = 0; f < 6; ++f)
            s.readerPlanes[i][6 + f] = boxPlanes[f];
        // The corners of slice and box together lie on an edge of one clipped to the other.
        ShadowBox out;
        auto add = [&](const Vector3& p) {
            const Vector3 l = Vector3(s.lightView * Vector4(p, 1.0f));
            out.Add(l, l);
        };
        for (const auto& e : kSliceEdges) {
            Vector3 a = c[e[0]], b = c[e[1]];
            if (!ClipSegment(a, b, boxPlanes, 6)) continue;
            add(a);
            add(b);
        }
        for (int k = 0; k < 12; ++k) {
            // Box edges: along axis k / 4, the other two at the low or high side.
            const int axis = k / 4, u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 a = receivers.lo, b;
            a[u] = (k & 1) ? receivers.hi[u] : receivers.lo[u];
            a[v] = (k & 2) ? receivers.hi[v] : receivers.lo[v];
            b = a;
            b[axis] = receivers.hi[axis];
            if (!ClipSegment(a, b, slicePlanes, 6)) continue;
            add(a);
            add(b);
        }
        if (!out.empty()) {
            const float margin = 2 * ShadowTexel(s, i);
            out.lo -= Vector3(margin);
            out.hi += Vector3(margin);
        }
        s.readers[i] = out;
    }
    s.readerPlaneCount = 12;
}

unsigned ShadowCascadeMask(const ShadowCascades& s, const Vector3& centre, float radius) {
    const Vector3 c = Vector3(s.lightView * Vector4(centre, 1.0f));
    const Vector3 light(s.lightView[0][2], s.lightView[1][2], s.lightView[2][2]);
    unsigned mask = 0;
    for (int i = 0; i < s.count; ++i) {
        const ShadowBox& r = s.readers[i];
        if (c.x + radius < r.lo.x || c.x - radius > r.hi.x || c.y + radius < r.lo.y ||
            c.y - radius > r.hi.y || c.z - radius > r.hi.z)
            continue;
        // The ray from the sphere's sunward side along the light, against the readers' planes moved out by
        // the radius and the margin.
        const float reach = radius + 2 * ShadowTexel(s, i);
        float t0 = -radius, t1 = 1e30f;
        bool meets = true;
        for (int p = 0; p < s.readerPlaneCount && meets; ++p) {
            const Vector4& plane = s.readerPlanes[i][p];
            meets = NarrowToInside(glm::dot(Vector3(plane), centre) + plane.w + reach,
                                   glm::dot(Vector3(plane), light), 1e-9f, t0, t1);
        }
        if (meets) mask |= 1u << i;
    }
    return mask;
}

ShadowBox ShadowReach(const ShadowBox& casters, const Vector3& lightDirection, const ShadowBox& receivers) {
    ShadowBox out;
    if (casters.empty() || receivers.empty()) return out;
    // The sweep meets the receivers' box for t in [enter, leave]: on each axis the moving slab of the casters
    // overlaps the receivers' slab.
    float enter = 0, leave = 1e30f;
    for (int a = 0; a < 3; ++a) {
        const float d = lightDirection[a];
        if (std::fabs(d) < 1e-6f) {
            if (casters.hi[a] < receivers.lo[a] || casters.lo[a] > receivers.hi[a]) return out;
            continue;
        }
        // Overlap while receivers.lo <= casters.hi + t d and casters.lo + t d <= receivers.hi.
        float t0 = (receivers.lo[a] - casters.hi[a]) / d, t1 = (receivers.hi[a] - casters.lo[a]) / d;
        if (d < 0) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave) return out;
    out.Add(casters.lo + lightDirection * enter, casters.hi + lightDirection * enter);
    out.Add(casters.lo + lightDirection * leave, casters.hi + lightDirection * leave);
    out.lo = glm::max(out.lo, receivers.lo);
    out.hi = glm::min(out.hi, receivers.hi);
    return out;
}

ShadowCascades FitShadowCascades(const ShadowView& view, const Vector3& lightDirection, float distance,
                                 int count, ShadowProjection projection, int tileSize) {
    ShadowCascades out;
    const float nearClip = std::max(view.nearClip, 1e-3f);
    const float farDepth = std::min(distance, view.farClip);
    if (count < 1 || tileSize < 1 || farDepth <= nearClip || glm::length(lightDirection) < 1e-6f) return out;
    count = count >= 4 ? 4 : count >= 2 ? 2 : 1;
    out.count = count;
    out.tileSize = tileSize;
    out.readerPlaneCount = 6;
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
        ShadowBox slice;
        for (int k = 0; k < 8; ++k) {
            const float d = (k & 4) ? sliceFar : sliceNear;
            const float sx = (k & 2) ? 1.0f : -1.0f, sy = (k & 1) ? 1.0f : -1.0f;
            const Vector3 corner =
                view.position + view.forward * d + view.right * (sx * d * tanH) + view.up * (sy * d * tanV);
            out.corners[i][k] = corner;
            const Vector3 p = Vector3(lightView * Vector4(corner, 1.0f));
            slice.Add(p, p);
        }
        {
            const Vector3* c = out.corners[i];
            Vector3 middle(0);
            for (int k = 0; k < 8; ++k)
                middle += c[k] * 0.125f;
            for (int f = 0; f < 6; ++f) {
                const Vector3 a = c[kSliceFaces[f][0]];
                Vector3 n = glm::normalize(glm::cross(c[kSliceFaces[f][1]] - a, c[kSliceFaces[f][2]] - a));
                if (glm::dot(n, middle - a) < 0) n = -n;
                out.readerPlanes[i][f] = Vector4(n, -glm::dot(n, a));
            }
        }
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
            lo = slice.lo;
            hi = slice.hi;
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
        const float margin = 2 * ShadowTexel(out, i);
        out.readers[i] = {slice.lo - Vector3(margin), slice.hi + Vector3(margin)};
        sliceNear = sliceFar;
    }
    return out;
}

} // namespace engine
