/*
 * Keeps an on/off state and mirrors it in a graphic's fade alpha; state changes, a newly assigned
 * graphic and enabling all go through ShowGraphic.
 */
#include "engine/widgets/Toggle.h"

#include "engine/widgets/Graphic.h"

namespace engine {

Graphic* Toggle::graphic() const {
    return Alive(graphicId_) ? graphic_ : nullptr;
}

void Toggle::set_graphic(Graphic* g) {
    graphic_ = g;
    graphicId_ = g ? g->Handle() : HandleId{};
    ShowGraphic();
}

void Toggle::set_isOn(bool on) {
    // The state is stored before listeners run, so a listener that sets the same value again
    // returns here instead of recursing.
    if (isOn_ == on) return;
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic()) g->set_fadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

} // namespace engine
