/*
 * Turns a press and drag into a deflection of length 0 to 1 and moves the optional handle to
 * match. Pointer events go through Follow, which computes the deflection, and each change ends in
 * SetValue, which stores it and places the handle.
 */
#include "engine/widgets/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

RectTransform* Joystick::handleRect() const {
    return handle_.Get();
}

void Joystick::set_handleRect(RectTransform* rt) {
    // Applying the current value puts a new handle in place at once.
    handle_ = rt;
    SetValue(value_);
}

void Joystick::OnDisable() {
    Selectable::OnDisable();
    // A stick disabled in mid-press must not keep its last deflection.
    SetValue({0, 0});
}

void Joystick::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) Follow(e);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    SetValue({0, 0});
}

void Joystick::OnDrag(PointerEventData& e) {
    if (isActiveAndEnabled() && IsInteractable() && isPointerDown()) Follow(e);
}

void Joystick::Follow(const PointerEventData& e) {
    const RectTransform* area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!ScreenPointToLocalPoint(*area, e.position, local)) return;
    const Rect r = area->rect();
    const Vector2 centre{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    const float range = range_ > 0.0f ? range_ : 0.5f * std::min(r.width, r.height);
    if (range <= 0.0f) return;
    // With range 50, an offset of (60, 80) gives (1.2, 1.6), length 2, which is cut to (0.6, 0.8).
    Vector2 v = (local - centre) / range;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 1.0f) v /= length;
    // Values past the dead zone are not rescaled, so the deflection jumps from zero to the dead
    // zone's length.
    if (length < deadZone_) v = {0, 0};
    SetValue(v);
}

void Joystick::SetValue(const Vector2& v) {
    value_ = v;
    RectTransform* handle = handleRect();
    if (!handle) return;
    const RectTransform* area = GetComponent<RectTransform>();
    const Rect r = area ? area->rect() : Rect{};
    const float range = range_ > 0.0f ? range_ : 0.5f * std::min(r.width, r.height);
    // The offset counts from the handle's own anchor, so the handle must be anchored at the area's
    // centre to line up with the pointer.
    handle->set_anchoredPosition(v * range);
}

} // namespace engine
