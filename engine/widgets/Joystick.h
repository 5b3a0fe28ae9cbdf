#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class RectTransform;

// An on-screen stick: press inside its area and drag; the deflection is the pointer's offset from the
// area's centre over the handle's range, at most 1 long, and springs back to zero on release. The handle
// (optional) follows the deflection. Works the same with a touch and with the mouse.
class Joystick final : public Selectable, public IDragHandler {
  public:
    // Pixels of the area's local space that give a full deflection; 0: half the area's smaller side.
    float handleRange() const { return range_; }
    void set_handleRange(float pixels) { range_ = pixels; }
    // Deflection below this length reads as zero.
    float deadZone() const { return deadZone_; }
    void set_deadZone(float v) { deadZone_ = v; }
    RectTransform* handleRect() const;
    void set_handleRect(RectTransform* rt);

    // x right, y up; length 0..1.
    Vector2 value() const { return value_; }
    bool pressed() const { return isPointerDown(); }

    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  private:
    void Follow(const PointerEventData& e);
    void SetValue(const Vector2& v);

    float range_ = 0.0f;
    float deadZone_ = 0.0f;
    Vector2 value_{0, 0};
    Ref<RectTransform> handle_;
};

} // namespace engine
