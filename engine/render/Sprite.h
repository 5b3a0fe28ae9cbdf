#pragma once
#include <memory>
#include <string>

#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A picture cut out of a texture: `rect` in texture pixels from the bottom-left, shown `pixelsPerUnit`
// pixels to a world unit with `pivot` (a fraction of the rectangle) on the object's origin.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string name;

    // The whole texture when rect is left empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    Rect uv() const;      // rect in texture coordinates
    Vector2 size() const; // world units
};

} // namespace engine
