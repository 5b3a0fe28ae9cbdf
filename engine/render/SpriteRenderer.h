#pragma once
#include <memory>
#include <vector>

#include "engine/render/RendererComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite in the object's local XY plane (seen from -Z, as a camera looking along +Z sees it),
// alpha-blended after the opaque scene. Its colour multiplies the sprite's pixels.
class SpriteRenderer : public RendererComponent {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0; // higher draws later, over lower

    static const std::vector<SpriteRenderer*>& all();

    void OnEnable() override;
    void OnDisable() override;

  private:
    int slot_ = -1;
};

} // namespace engine
