#pragma once
#include <vector>

#include "engine/widgets/Graphic.h"
#include <memory>

#include "engine/render/Sprite.h"

namespace engine {

// A sprite (or a plain colour without one) stretched over the element's rectangle, whole or partly filled.
class Image final : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.

    // None draws the colour alone.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void set_type(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void set_fillMethod(FillMethod m) { fillMethod_ = m; }
    // 0..1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float v);
    int fillOrigin() const { return fillOrigin_; }
    void set_fillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void set_fillClockwise(bool v) { fillClockwise_ = v; }

    void Paint(UiPainter& painter, float alpha) override;

    // The filled part as triangles in local space (three points each), with their texture coordinates;
    // what Paint draws for a filled image.
    struct FillTriangle {
        Vector2 p[3];
        Vector2 uv[3];
    };
    void FillGeometry(std::vector<FillTriangle>& out) const;
    void FillGeometry(const Rect& r, std::vector<FillTriangle>& out) const;

  private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    std::vector<FillTriangle> scratch_;
};

} // namespace engine
