/*
 * Draws simple shapes into a grid of colours held in memory and converts the result to a texture
 * or sprite. The shapes all end in Set, which does the clipping and the choice of row direction,
 * so they need no bounds checks of their own.
 */
#include "content/Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace pinfolk {

using engine::Color;

Pixels::Pixels(int width, int height, Color fill, Rows rows)
    : w_(width), h_(height), rows_(rows), px_(static_cast<size_t>(width * height), fill) {}

void Pixels::Set(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // Storage is bottom row first. In a picture 4 high drawn from the top, y = 0 goes to row 3 and
    // y = 3 to row 0.
    const int row = rows_ == Rows::FromTop ? h_ - 1 - y : y;
    px_[static_cast<size_t>(row * w_ + x)] = c;
}

void Pixels::Rect(int x0, int y0, int x1, int y1, const Color& c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Set(x, y, c);
}

void Pixels::Frame(int thickness, const Color& c) {
    Rect(0, 0, w_, thickness, c);
    Rect(0, h_ - thickness, w_, h_, c);
    Rect(0, 0, thickness, h_, c);
    Rect(w_ - thickness, 0, w_, h_, c);
}

void Pixels::Disc(float cx, float cy, float r, const Color& c) {
    // The box is widened by one pixel on every side because the casts drop fractions; the distance
    // test then decides. A disc at (2, 2) with radius 1 fills the four pixels around that point.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
            if (std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) <= r)
                Set(x, y, c);
}

void Pixels::Ring(float cx, float cy, float r, float thickness, const Color& c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            if (d <= r && d >= r - thickness) Set(x, y, c);
        }
}

void Pixels::Line(float x0, float y0, float x1, float y1, float thickness, const Color& c) {
    // The minimum length of 1 gives at least two steps, so a line whose ends coincide draws a dot
    // and does not divide by zero.
    const float len = std::max(1.0f, std::hypot(x1 - x0, y1 - y0));
    const int steps = static_cast<int>(len * 2.0f);
    // Discs are stamped about half a pixel apart, which leaves no gaps and rounds the ends.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness * 0.5f, c);
    }
}

std::shared_ptr<engine::Texture2D> Pixels::Texture(const std::string& name) const {
    std::vector<uint8_t> rgba;
    rgba.reserve(px_.size() * 4);
    for (const Color& c : px_)
        for (float v : {c.r, c.g, c.b, c.a})
            rgba.push_back(static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
    auto texture = engine::Texture2D::Create(w_, h_, rgba);
    if (texture) texture->name = name;
    return texture;
}

std::shared_ptr<engine::Sprite> Pixels::Sprite(const std::string& name, float pixelsPerUnit) const {
    auto texture = Texture(name);
    if (!texture) return nullptr;
    auto sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, pixelsPerUnit);
    if (sprite) sprite->name = name;
    return sprite;
}

} // namespace pinfolk
