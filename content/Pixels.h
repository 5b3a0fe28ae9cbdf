#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
class Texture2D;
} // namespace engine

namespace pinfolk {

// A picture drawn in code, pixel by pixel, then made a texture or a sprite. Drawing outside it is cut off.
class Pixels {
  public:
    // Which row y = 0 is: the bottom one, as textures store them, or the top one, as a picture is thought of.
    enum class Rows { FromBottom, FromTop };

    Pixels(int width, int height, engine::Color fill = engine::Color::Clear(), Rows rows = Rows::FromBottom);

    int w() const { return w_; }
    int h() const { return h_; }

    void Set(int x, int y, const engine::Color& c);
    // The pixels from (x0, y0) up to but not including (x1, y1).
    void Rect(int x0, int y0, int x1, int y1, const engine::Color& c);
    // A border `thickness` pixels wide along every edge.
    void Frame(int thickness, const engine::Color& c);
    // Every pixel whose centre lies within `r` of (cx, cy).
    void Disc(float cx, float cy, float r, const engine::Color& c);
    // The pixels of the disc of radius `r` outside the one of `r - thickness`.
    void Ring(float cx, float cy, float r, float thickness, const engine::Color& c);
    void Line(float x0, float y0, float x1, float y1, float thickness, const engine::Color& c);

    // None when the size is one a texture cannot have.
    std::shared_ptr<engine::Texture2D> Texture(const std::string& name) const;
    std::shared_ptr<engine::Sprite> Sprite(const std::string& name, float pixelsPerUnit = 100.0f) const;

  private:
    int w_, h_;
    Rows rows_;
    std::vector<engine::Color> px_;
};

} // namespace pinfolk
