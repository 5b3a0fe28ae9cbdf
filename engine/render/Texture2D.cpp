/*
 * Gives one entry of the texture store an owner with pixel access: the constructors create the
 * entry, the destructor destroys it, and handle_ links the two. The pixels live in the store's CPU
 * copy, so SetPixel and SetPixels write there and mark nothing as changed; a run of edits needs
 * one Apply at its end. When creation fails the handle stays empty and the size stays 0, and pixel
 * access then finds no entry.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TextureStoreInternal.h"

namespace engine {
namespace {

// Clamps first, so 1.7 gives 255 instead of wrapping round, then rounds to nearest: 0.5 becomes
// 127.5 and so 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Texture2D::Texture2D(int width, int height) : Texture2D(width, height, {}) {}

Texture2D::Texture2D(int width, int height, const std::vector<uint8_t>& rgba) {
    // Negative sizes count as 0, as a cast to size_t would make them huge. A 4x2 texture wants 32
    // bytes.
    const size_t want =
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    if (!rgba.empty() && rgba.size() != want) {
        Log::Error("Texture2D: " + std::to_string(rgba.size()) + " bytes given for a " +
                   std::to_string(width) + "x" + std::to_string(height) + " texture");
        // The texture still gets the size asked for, but zeroed: copying from a list that is too
        // short would read past its end.
        handle_ = TextureStore::Create(width, height, TextureFormat::RGBA8, nullptr);
    } else {
        handle_ =
            TextureStore::Create(width, height, TextureFormat::RGBA8, rgba.empty() ? nullptr : rgba.data());
    }
    if (handle_) {
        width_ = width;
        height_ = height;
        // Store entries start without repeat while wrap_ starts as Repeat; this makes the two
        // agree.
        texture_store::SetRepeat(handle_, true);
    }
}

Texture2D::~Texture2D() {
    TextureStore::Destroy(handle_);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, const std::vector<uint8_t>& rgba) {
    return std::make_shared<Texture2D>(width, height, rgba);
}

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, const Color& c) {
    std::vector<uint8_t> px(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(c.r);
        px[i + 1] = ToByte(c.g);
        px[i + 2] = ToByte(c.b);
        px[i + 3] = ToByte(c.a);
    }
    return Create(width, height, px);
}

Color Texture2D::GetPixel(int x, int y) const {
    const auto* px = TextureStore::Pixels(handle_);
    if (!px) return Color::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes per pixel, row after row: in a texture 4 wide, (1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36.
    const uint8_t* p = px->data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    auto* e = texture_store::Find(handle_);
    if (!e || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = e->pixels.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != static_cast<size_t>(width_) * height_) {
        Log::Error("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " pixels");
        return;
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            SetPixel(x, y, colors[static_cast<size_t>(y) * width_ + x]);
}

void Texture2D::Apply() {
    // The whole texture is marked, because SetPixel keeps no record of where it wrote.
    if (auto* e = texture_store::Find(handle_)) {
        e->dirtyX0 = e->dirtyY0 = 0;
        e->dirtyX1 = width_;
        e->dirtyY1 = height_;
    }
}

void Texture2D::set_filterMode(FilterMode mode) {
    filter_ = mode;
    texture_store::SetFilter(handle_,
                             mode == FilterMode::Point ? TextureFilter::Nearest : TextureFilter::Linear);
}

void Texture2D::set_wrapMode(TextureWrapMode mode) {
    wrap_ = mode;
    texture_store::SetRepeat(handle_, mode == TextureWrapMode::Repeat);
}

} // namespace engine
