#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

// Puts an element's local-space quads into the frame's draw lists: the screen list for overlay canvases,
// the canvas's world list for world-space ones. Quads keep their rotation about the element's z axis.
class UiPainter {
  public:
    UiPainter(DrawList2D& list, bool worldCanvas) : list_(list), world_(worldCanvas) {}

    // The element's local space in the target's space (screen pixels, or the world canvas's local units),
    // its rectangle in that local space and its canvas's screen pixels per unit.
    void SetElement(const Matrix4& elementToTarget, const Rect& rect, float pixelsPerUnit);
    const Rect& elementRect() const { return rect_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void AddQuad(const Rect& local, const Rect& uv, TextureHandle texture, const Color& color);
    // A triangle, drawn as horizontal strips of the target's units (for radial fills).
    void AddTriangle(const Vector2 p[3], const Vector2 uv[3], TextureHandle texture, const Color& color);

    // Local rectangle to an axis-aligned target rectangle plus a rotation about its centre, as Quad2D takes
    // it.
    Quad2D Place(const Rect& local, const Rect& uv, TextureHandle texture, const Color& color) const;

  private:
    void Submit(const Quad2D& q);

    DrawList2D& list_;
    bool world_;
    Matrix4 m_{1.0f};
    Rect rect_;
    float pixelsPerUnit_ = 1.0f;
};

} // namespace engine
