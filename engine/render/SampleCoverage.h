#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// A vertex projected to the window: x and y in pixels from the bottom-left, w the clip-space w.
struct WindowPoint {
    float x = 0, y = 0, w = 1;
};

inline WindowPoint ToWindow(const Vector4& clip, float width, float height) {
    if (clip.w <= 1e-6f) return {0, 0, clip.w};
    const float inv = 1.0f / clip.w;
    return {(clip.x * inv + 1.0f) * 0.5f * width, (clip.y * inv + 1.0f) * 0.5f * height, clip.w};
}

// True only when the triangle certainly covers no pixel centre of a `width` x `height` window without
// multisampling, so that leaving it out changes no pixel: outside the window, between the centres, or too
// thin to reach one. A vertex at or behind the eye, or a doubtful case, keeps it.
inline bool MissesEveryPixelCentre(const WindowPoint& a, const WindowPoint& b, const WindowPoint& c,
                                   int width, int height) {
    if (a.w <= 1e-6f || b.w <= 1e-6f || c.w <= 1e-6f) return false;
    // Centres sit at i + 0.5; the margin covers the rasteriser's snapping and our rounding.
    constexpr float kMargin = 1.0f / 32.0f;
    const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return false;
    const float i0 = std::max(std::ceil(x0 - 0.5f - kMargin), 0.0f);
    const float i1 = std::min(std::floor(x1 - 0.5f + kMargin), static_cast<float>(width - 1));
    const float j0 = std::max(std::ceil(y0 - 0.5f - kMargin), 0.0f);
    const float j1 = std::min(std::floor(y1 - 0.5f + kMargin), static_cast<float>(height - 1));
    if (i0 > i1 || j0 > j1) return true;
    // Larger boxes hold a centre unless the triangle is a sliver; not worth the test.
    if ((i1 - i0 + 1.0f) * (j1 - j0 + 1.0f) > 16.0f) return false;
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const float s = area >= 0 ? 1.0f : -1.0f;
    // An edge's direction, squared length and the sign that makes the inside positive.
    auto edge = [s](const WindowPoint& p, const WindowPoint& q) {
        const float ex = q.x - p.x, ey = q.y - p.y;
        return Vector4(ex, ey, ex * ex + ey * ey, s);
    };
    const Vector4 e[3] = {edge(a, b), edge(b, c), edge(c, a)};
    const WindowPoint* from[3] = {&a, &b, &c};
    for (float j = j0; j <= j1; j += 1.0f)
        for (float i = i0; i <= i1; i += 1.0f) {
            const float px = i + 0.5f, py = j + 0.5f;
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k) {
                // d / length is the centre's distance from the edge, in pixels.
                const float d = e[k].w * (e[k].x * (py - from[k]->y) - e[k].y * (px - from[k]->x));
                inside = d >= 0 || d * d <= kMargin * kMargin * e[k].z;
            }
            if (inside) return false;
        }
    return true;
}

} // namespace engine
