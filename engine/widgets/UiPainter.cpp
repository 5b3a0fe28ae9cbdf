/*
 * Turns rectangles and triangles in an element's local space into rotated quads and appends them
 * to the world or the screen draw list. SetElement must come first for each element, because the
 * matrix it stores drives the later Place and AddTriangle calls. Both shapes end in Place, which
 * maps to target space, and then in Submit, which drops empty or transparent quads and picks the
 * list.
 */
#include "engine/widgets/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiPainter::SetElement(const Matrix4& elementToTarget, const Rect& rect, float pixelsPerUnit) {
    m_ = elementToTarget;
    rect_ = rect;
    pixelsPerUnit_ = pixelsPerUnit;
}

Quad2D UiPainter::Place(const Rect& local, const Rect& uv, TextureHandle texture, const Color& color) const {
    Vector2 c = local.center();
    Vector4 centre = m_ * Vector4(c.x, c.y, 0, 1);
    Vector2 ax(m_[0][0], m_[0][1]);
    Vector2 ay(m_[1][0], m_[1][1]);
    // The matrix's first two columns are the local x and y axes in target space. Their lengths
    // give the scale, and the x axis alone gives the angle.
    float sx = glm::length(ax), sy = glm::length(ay);
    Quad2D q;
    q.rect = {centre.x - local.width * sx * 0.5f, centre.y - local.height * sy * 0.5f, local.width * sx,
              local.height * sy};
    q.uv = uv;
    q.texture = texture;
    q.color = color;
    q.rotation = (ax.x == 0 && ax.y == 0) ? 0.0f : std::atan2(ax.y, ax.x) * math::kRad2Deg;
    // Snaps rounding noise to exactly zero, so an unrotated element yields an unrotated quad.
    if (std::fabs(q.rotation) < 1e-4f) q.rotation = 0;
    q.pivot = {0.5f, 0.5f};
    return q;
}

void UiPainter::Submit(const Quad2D& q) {
    if (q.rect.width <= 0 || q.rect.height <= 0 || q.color.a <= 0) return;
    if (world_)
        list_.AddWorldQuad(q);
    else
        list_.AddQuad(q);
}

void UiPainter::AddQuad(const Rect& local, const Rect& uv, TextureHandle texture, const Color& color) {
    Submit(Place(local, uv, texture, color));
}

void UiPainter::AddTriangle(const Vector2 p[3], const Vector2 uv[3], TextureHandle texture,
                            const Color& color) {
    float y0 = std::min({p[0].y, p[1].y, p[2].y});
    float y1 = std::max({p[0].y, p[1].y, p[2].y});
    if (y1 <= y0) return;
    // Strips of about two target units; the texture coordinates follow the triangle's own mapping.
    float scaleY = glm::length(Vector2(m_[1][0], m_[1][1]));
    float height = (y1 - y0) * std::max(scaleY, 1e-6f);
    // A triangle 30 local units high at scale 2 covers 60 target units and gets 30 strips of 1
    // local unit each. Above 512 target units the cap of 256 holds and the strips grow taller
    // instead.
    int strips = std::clamp(static_cast<int>(std::ceil(height / 2.0f)), 1, 256);
    float step = (y1 - y0) / static_cast<float>(strips);
    Vector2 e1 = p[1] - p[0], e2 = p[2] - p[0];
    float det = e1.x * e2.y - e1.y * e2.x;
    // A triangle with almost no area is skipped, since uvAt divides by det.
    if (std::fabs(det) < 1e-12f) return;
    auto uvAt = [&](const Vector2& q) {
        Vector2 d = q - p[0];
        float b1 = (d.x * e2.y - d.y * e2.x) / det;
        float b2 = (e1.x * d.y - e1.y * d.x) / det;
        return uv[0] + (uv[1] - uv[0]) * b1 + (uv[2] - uv[0]) * b2;
    };
    for (int s = 0; s < strips; ++s) {
        float ya = y0 + step * static_cast<float>(s), yb = ya + step;
        // Each strip is as wide as the triangle at the strip's middle height, found by
        // intersecting that height with the three edges.
        float ym = (ya + yb) * 0.5f;
        float xmin = INFINITY, xmax = -INFINITY;
        for (int i = 0; i < 3; ++i) {
            const Vector2& a = p[i];
            const Vector2& b = p[(i + 1) % 3];
            if ((a.y <= ym && b.y >= ym) || (b.y <= ym && a.y >= ym)) {
                float x = a.y == b.y ? a.x : a.x + (b.x - a.x) * (ym - a.y) / (b.y - a.y);
                xmin = std::min(xmin, x);
                xmax = std::max(xmax, x);
                if (a.y == b.y) {
                    xmin = std::min(xmin, b.x);
                    xmax = std::max(xmax, b.x);
                }
            }
        }
        if (!(xmax > xmin)) continue;
        // Sampled at the strip's lower-left and upper-right corners. These may lie slightly
        // outside the triangle, where uvAt simply extrapolates.
        Vector2 uvA = uvAt({xmin, ya}), uvB = uvAt({xmax, yb});
        Rect strip = Rect::MinMax(xmin, ya, xmax, yb);
        Rect stripUv = Rect::MinMax(uvA.x, uvA.y, uvB.x, uvB.y);
        Submit(Place(strip, stripUv, texture, color));
    }
}

} // namespace engine
