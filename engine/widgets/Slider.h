#pragma once
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Signal.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along it (left is minValue).
// fillRect stretches from the left to the value; handleRect sits at the value. Both are optional; the
// pointer is measured against the handle's parent, else the fill's parent, else the slider itself.
class Slider final : public Selectable, public IDragHandler {
  public:
    Signal<float> onValueChanged;

    float minValue() const { return min_; }
    void set_minValue(float v);
    float maxValue() const { return max_; }
    void set_maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool v);
    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); raises onValueChanged when it changes.
    void set_value(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void set_normalizedValue(float v);

    RectTransform* fillRect() const;
    void set_fillRect(RectTransform* rt);
    RectTransform* handleRect() const;
    void set_handleRect(RectTransform* rt);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& e);

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    RectTransform* fill_ = nullptr;
    HandleId fillId_;
    RectTransform* handle_ = nullptr;
    HandleId handleId_;
};

} // namespace engine
