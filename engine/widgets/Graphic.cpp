/*
 * Ties a drawable component to its element's RectTransform while it is enabled, creating that
 * RectTransform when needed.
 */
#include "engine/widgets/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return EnsureRectTransform(gameObject());
}

Canvas* Graphic::canvas() const {
    return rectTransform().rootCanvas();
}

void Graphic::Awake() {
    EnsureRectTransform(gameObject());
}

// The graphic attaches first, then a control without a target adopts it; an existing target is
// left alone.
void Graphic::OnEnable() {
    RectTransform& rt = EnsureRectTransform(gameObject());
    rt.Attach(this);
    // A control added before its graphic takes it as its target now.
    if (Selectable* s = rt.selectable(); s && !s->targetGraphic()) s->set_targetGraphic(this);
}

void Graphic::OnDisable() {
    // Only looked up, not ensured, so that disabling adds no component.
    if (auto* rt = GetComponent<RectTransform>()) rt->Detach(this);
    EventSystem::current()->Invalidate();
}

} // namespace engine
