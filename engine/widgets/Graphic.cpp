#include "engine/widgets/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"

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

void Graphic::OnEnable() {
    EnsureRectTransform(gameObject()).Attach(this);
}

void Graphic::OnDisable() {
    if (auto* rt = GetComponent<RectTransform>()) rt->Detach(this);
    EventSystem::current()->Invalidate();
}

} // namespace engine
