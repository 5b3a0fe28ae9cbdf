#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class TextureWrapMode : uint8_t { Repeat, Clamp };

// An RGBA8 texture made from pixels in code. (0, 0) is the bottom-left pixel. SetPixel and SetPixels change
// the CPU copy; Apply sends the change to the GPU.
class Texture2D {
  public:
    // A transparent texture; none-sized (width() == 0, one logged line) when the size is not valid.
    Texture2D(int width, int height);
    // `rgba` holds width * height * 4 bytes, rows bottom-up.
    Texture2D(int width, int height, const std::vector<uint8_t>& rgba);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    static std::shared_ptr<Texture2D> Create(int width, int height, const std::vector<uint8_t>& rgba);
    // A texture of one colour.
    static std::shared_ptr<Texture2D> Solid(int width, int height, const Color& color);

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    TextureHandle handle() const { return handle_; }

    Color GetPixel(int x, int y) const;              // clamped to the edges
    void SetPixel(int x, int y, const Color& color); // outside the texture: ignored
    // width * height colours, rows bottom-up; a list of another length changes nothing (one logged line).
    void SetPixels(const std::vector<Color>& colors);
    void Apply();

    FilterMode filterMode() const { return filter_; }
    void set_filterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return wrap_; }
    void set_wrapMode(TextureWrapMode mode);

  private:
    TextureHandle handle_;
    int width_ = 0, height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
};

} // namespace engine
