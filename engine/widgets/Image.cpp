/*
 * Turns a sprite or plain colour into quads and triangles for a whole or partly filled rectangle.
 * Paint sends unfilled and complete straight-fill images directly as one quad. For the rest it
 * calls FillGeometry, merging a straight fill back into one quad and sending a radial fill as a
 * fan of triangles.
 */
#include "engine/widgets/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiPainter.h"

namespace engine {

namespace {

// A point on the border of the square [-1, 1]² in the direction of `degrees` (counter-clockwise from +x).
Vector2 SquareBorder(float degrees) {
    float a = degrees * math::kDeg2Rad;
    Vector2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component puts the point on the border: 30 degrees gives (0.866, 0.5)
    // / 0.866 = (1, 0.577).
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

} // namespace

void Image::set_fillAmount(float v) {
    fillAmount_ = math::Clamp01(v);
}

void Image::FillGeometry(std::vector<FillTriangle>& out) const {
    FillGeometry(rectTransform().rect(), out);
}

// Replaces the contents of out, which stays empty for a filled image with amount 0. Texture
// coordinates follow from each point's place in the full rectangle, so a partial fill crops the
// sprite instead of squeezing it.
void Image::FillGeometry(const Rect& r, std::vector<FillTriangle>& out) const {
    out.clear();
    Rect uvr = sprite_ && sprite_->texture ? sprite_->uv() : Rect{0, 0, 1, 1};
    auto toUv = [&](const Vector2& p) {
        // A rectangle without width or height maps to the low texture edge instead of dividing by
        // zero.
        float u = r.width > 0 ? (p.x - r.x) / r.width : 0, v = r.height > 0 ? (p.y - r.y) / r.height : 0;
        return Vector2(uvr.x + u * uvr.width, uvr.y + v * uvr.height);
    };
    float f = type_ == Type::Filled ? fillAmount_ : 1.0f;
    if (f <= 0) return;
    if (type_ == Type::Simple || fillMethod_ != FillMethod::Radial360) {
        Rect part = r;
        if (type_ == Type::Filled && fillMethod_ == FillMethod::Horizontal) {
            part.width = r.width * f;
            // Origin 1 keeps the far edge fixed: width 200 at 0.25 leaves a part 50 wide that
            // starts 150 in.
            if (fillOrigin_ == 1) part.x = r.xMax() - part.width;
        } else if (type_ == Type::Filled && fillMethod_ == FillMethod::Vertical) {
            part.height = r.height * f;
            if (fillOrigin_ == 1) part.y = r.yMax() - part.height;
        }
        Vector2 a = part.min(), b{part.xMax(), part.y}, c = part.max(), d{part.x, part.yMax()};
        // Paint relies on this corner order when it reads the first triangle back as a quad.
        out.push_back({{a, b, c}, {toUv(a), toUv(b), toUv(c)}});
        out.push_back({{a, c, d}, {toUv(a), toUv(c), toUv(d)}});
        return;
    }
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill has a negative sweep.
    float sweep = 360.0f * f * (fillClockwise_ ? -1.0f : 1.0f);
    Vector2 centre = r.center();
    Vector2 half = r.size() * 0.5f;
    auto place = [&](const Vector2& n) { return centre + n * half; };
    // Split the sweep where it passes a corner, so each part lies along one edge of the square.
    float from = start;
    float end = start + sweep;
    float dir = sweep < 0 ? -1.0f : 1.0f;
    // The small tolerance keeps rounding from adding a sliver at the end.
    while ((end - from) * dir > 1e-4f) {
        // The next corner strictly beyond from, at 45 degrees plus a multiple of 90. From -90 it
        // is -45 going counter-clockwise and -135 going clockwise. A clockwise half fill from the
        // bottom thus splits at -135 and -225 and gives three triangles.
        float corner = dir > 0 ? std::floor((from - 45.0f) / 90.0f + 1.0f) * 90.0f + 45.0f
                               : std::ceil((from - 45.0f) / 90.0f - 1.0f) * 90.0f + 45.0f;
        float to = (end - corner) * dir > 0 ? corner : end;
        Vector2 p0 = place(Vector2(0, 0)), p1 = place(SquareBorder(from)), p2 = place(SquareBorder(to));
        out.push_back({{p0, p1, p2}, {toUv(p0), toUv(p1), toUv(p2)}});
        from = to;
    }
}

void Image::Paint(UiPainter& painter, float alpha) {
    Color c = DrawColor(color(), alpha);
    if (c.a <= 0) return;
    TextureHandle tex = sprite_ && sprite_->texture ? sprite_->texture->handle() : TextureHandle{};
    const Rect& r = painter.elementRect();
    Rect uvr = sprite_ && sprite_->texture ? sprite_->uv() : Rect{0, 0, 1, 1};
    if (type_ == Type::Simple || (fillMethod_ != FillMethod::Radial360 && fillAmount_ >= 1.0f)) {
        painter.AddQuad(r, uvr, tex, c);
        return;
    }
    std::vector<FillTriangle>& tris = scratch_;
    FillGeometry(r, tris);
    if (fillMethod_ != FillMethod::Radial360) {
        if (tris.empty()) return;
        Vector2 lo = tris[0].p[0], hi = tris[0].p[1];
        Vector2 uvLo = tris[0].uv[0], uvHi = tris[0].uv[1];
        // The first triangle is min corner, max-x corner, max corner, so the top comes from its
        // third point.
        hi.y = tris[0].p[2].y;
        uvHi.y = tris[0].uv[2].y;
        painter.AddQuad(Rect::MinMax(lo.x, lo.y, hi.x, hi.y), Rect::MinMax(uvLo.x, uvLo.y, uvHi.x, uvHi.y),
                        tex, c);
        return;
    }
    for (const FillTriangle& t : tris)
        painter.AddTriangle(t.p, t.uv, tex, c);
}

} // namespace engine
