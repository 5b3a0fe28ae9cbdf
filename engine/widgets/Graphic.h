#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class UiPainter;

// Something drawn in an element's rectangle. The colour drawn is color × the tint of a control using it
// as its target graphic, with the alpha also multiplied by the canvas groups above it.
class Graphic : public Behaviour {
  public:
    Color color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    // Whether the pointer can hit this graphic (and so reach the controls on it or above it).
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool v) { raycastTarget_ = v; }

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    // Set by a control's colour transition; multiplies color.
    Color tint() const { return tint_; }
    void set_tint(const Color& c) { tint_ = c; }
    // Extra alpha multiplier, used by toggles to show and hide their check mark.
    float fadeAlpha() const { return fadeAlpha_; }
    void set_fadeAlpha(float a) { fadeAlpha_ = a; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Adds this graphic's quads; `alpha` is the product of the canvas groups above it.
    virtual void Paint(UiPainter& painter, float alpha) = 0;

  protected:
    Color DrawColor(const Color& base, float alpha) const {
        return {base.r * tint_.r, base.g * tint_.g, base.b * tint_.b, base.a * tint_.a * fadeAlpha_ * alpha};
    }

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    float fadeAlpha_ = 1.0f;
    bool raycastTarget_ = true;
};

} // namespace engine
