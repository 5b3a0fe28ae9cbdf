/*
 * Keeps a control's target graphic tinted to match its state. The setters, the pointer handlers
 * and the canvas group answer each store one piece of state and then call ApplyTint, which works
 * the colour out again from all of it, so no handler needs to know what another one did. OnEnable
 * registers the control with its RectTransform, and OnDisable undoes that and resets the pointer
 * state.
 */
#include "engine/widgets/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void Selectable::set_interactable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    ApplyTint();
}

void Selectable::set_transition(Transition t) {
    transition_ = t;
    ApplyTint();
}

void Selectable::set_colors(const ColorBlock& c) {
    colors_ = c;
    ApplyTint();
}

// The raw pointer is used only while its handle is alive, so a destroyed graphic reads as null.
Graphic* Selectable::targetGraphic() const {
    return Alive(targetId_) ? target_ : nullptr;
}

void Selectable::set_targetGraphic(Graphic* g) {
    target_ = g;
    targetId_ = g ? g->Handle() : HandleId{};
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && groupsAllow_;
}

void Selectable::SetGroupsAllowInteraction(bool allowed) {
    // This is called every frame, so an unchanged answer returns before any tinting.
    if (groupsAllow_ == allowed) return;
    groupsAllow_ = allowed;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic();
    if (!g || transition_ != Transition::ColorTint) return;
    Color c = colors_.normalColor;
    // The order sets the priority: not usable beats pressed, and pressed beats highlighted. A
    // press counts only while the pointer is inside, so holding the button and sliding off shows
    // the normal colour.
    if (!IsInteractable() || !isActiveAndEnabled())
        c = colors_.disabledColor;
    else if (pointerDown_ && pointerInside_)
        c = colors_.pressedColor;
    else if (pointerInside_)
        c = colors_.highlightedColor;
    // The multiplier scales alpha too, and each channel stops at 1: at a multiplier of 2, a
    // disabled alpha of 0.5 becomes fully opaque.
    float k = std::clamp(colors_.colorMultiplier, 1.0f, 5.0f);
    g->set_tint(
        {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), std::min(c.a * k, 1.0f)});
}

void Selectable::Awake() {
    EnsureRectTransform(gameObject());
    // A target set before Awake is kept.
    if (!target_) set_targetGraphic(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    EnsureRectTransform(gameObject()).Attach(this);
    // A graphic added after the control is still taken as its target.
    if (!targetGraphic()) set_targetGraphic(GetComponent<Graphic>());
    ApplyTint();
}

void Selectable::OnDisable() {
    if (auto* rt = GetComponent<RectTransform>()) rt->Detach(this);
    // Cleared so that a control enabled again does not come back highlighted or pressed.
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = targetGraphic(); g && transition_ == Transition::ColorTint)
        g->set_tint(colors_.normalColor);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}

} // namespace engine
