/*
 * Shows the mark while its page is active, checked every LateUpdate; a missing page counts as
 * closed.
 */
#include "ui/ShownWith.h"

#include "engine/core/GameObject.h"

namespace pinfolk {

void ShownWith::LateUpdate() {
    engine::GameObject* p = page.Get();
    engine::GameObject* m = mark.Get();
    if (!m) return;
    const bool open = p && p->activeSelf();
    if (m->activeSelf() != open) m->SetActive(open);
}

} // namespace pinfolk
