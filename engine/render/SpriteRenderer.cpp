/*
 * Keeps the list of enabled sprite renderers and turns a sprite's pixel rectangle into texture
 * coordinates and world size. Renderers join the list in OnEnable and leave it in OnDisable
 * through slot_, and all() exposes it.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/ComponentList.h"

namespace engine {
namespace {

ComponentList<SpriteRenderer>& Sprites() {
    static ComponentList<SpriteRenderer> list;
    return list;
}

} // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // Both sides must be empty to mean the whole texture; a rectangle with just one side at zero
    // is kept.
    if (texture && rect.width <= 0 && rect.height <= 0)
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

Rect Sprite::uv() const {
    // Guards the divisions below; without usable pixels the full 0 to 1 square is returned.
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Vector2 Sprite::size() const {
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

const std::vector<SpriteRenderer*>& SpriteRenderer::all() {
    return Sprites().items();
}

void SpriteRenderer::OnEnable() {
    Sprites().Add(this, slot_);
}
void SpriteRenderer::OnDisable() {
    Sprites().Remove(slot_);
}

} // namespace engine
