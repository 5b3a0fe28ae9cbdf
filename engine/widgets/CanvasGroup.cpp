/*
 * Keeps a CanvasGroup attached to its object's RectTransform while it is enabled; Awake makes sure
 * there is one to attach to.
 */
#include "engine/widgets/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void CanvasGroup::Awake() {
    EnsureRectTransform(gameObject());
}
void CanvasGroup::OnEnable() {
    EnsureRectTransform(gameObject()).Attach(this);
}
void CanvasGroup::OnDisable() {
    if (auto* rt = GetComponent<RectTransform>()) rt->Detach(this);
}

} // namespace engine
