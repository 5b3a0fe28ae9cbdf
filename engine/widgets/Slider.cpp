/*
 * Turns pointer positions and assigned numbers into one stored value and shows it by moving the
 * anchors of the fill and the handle. Every change goes through Set, which clamps, stores, updates
 * the visuals and then, if asked, raises onValueChanged. Pointer input arrives as a fraction of
 * the measured area's width and joins the same path through set_normalizedValue.
 */
#include "engine/widgets/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

RectTransform* Slider::fillRect() const {
    return Alive(fillId_) ? fill_ : nullptr;
}
RectTransform* Slider::handleRect() const {
    return Alive(handleId_) ? handle_ : nullptr;
}

void Slider::set_fillRect(RectTransform* rt) {
    fill_ = rt;
    fillId_ = rt ? rt->Handle() : HandleId{};
    UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* rt) {
    handle_ = rt;
    handleId_ = rt ? rt->Handle() : HandleId{};
    UpdateVisuals();
}

void Slider::set_minValue(float v) {
    min_ = v;
    // Setting the current value again fits it to the new range. With a value of 0.2, raising the
    // minimum to 0.5 moves it to 0.5 and notifies; a value of 0.7 stays and only the visuals move.
    Set(value_, true);
}

void Slider::set_maxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::set_wholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::Clamp(float v) const {
    // The bounds are sorted because minValue may be larger than maxValue, and std::clamp needs
    // them in order.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN and both infinities become the lower bound.
    v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set_value(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Reversed bounds work: from 10 to 0, a value of 8 gives -2
    // / -10 = 0.2.
    return min_ == max_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::set_normalizedValue(float v) {
    Set(min_ + (max_ - min_) * math::Clamp01(v), true);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) {
        // The visuals are updated even for an equal value, since the range or the rectangles may
        // have changed.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // Runs last, so a handler that reads value() sees the new one.
    if (notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    float n = math::Clamp01(normalizedValue());
    if (RectTransform* f = fillRect()) {
        if (f->anchorMin() != Vector2(0, 0)) f->set_anchorMin({0, 0});
        if (f->anchorMax() != Vector2(n, 1)) f->set_anchorMax({n, 1});
    }
    if (RectTransform* h = handleRect()) {
        // Both handle anchors share the same x, so the handle's width comes from its sizeDelta
        // alone.
        if (h->anchorMin() != Vector2(n, 0)) h->set_anchorMin({n, 0});
        if (h->anchorMax() != Vector2(n, 1)) h->set_anchorMax({n, 1});
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect()) area = f->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!ScreenPointToLocalPoint(*area, e.position, local)) return;
    Rect r = area->rect();
    if (r.width <= 0) return;
    // r.x is the left edge relative to the pivot. For a width of 200 and a centred pivot it is
    // -100, so a local x of -50 gives 50 / 200 = 0.25. Dragging past either end holds at that end.
    set_normalizedValue((local.x - r.x) / r.width);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Places the fill and handle without notifying, as enabling is not a user change.
    Set(value_, false);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on each drag event, so a slider made unusable during a drag stops following the
    // pointer.
    if (isActiveAndEnabled() && IsInteractable()) UpdateFromPointer(e);
}

} // namespace engine
