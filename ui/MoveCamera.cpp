/*
 * A click counts only when its ray meets a collider. Both ray and hit are refreshed before the
 * button check, so they follow the pointer without a click too.
 */
#include "ui/MoveCamera.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "ui/Inertia.h"

namespace pinfolk {

void MoveCamera::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !inertia || !_root) return;
    ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    if (!engine::Physics::Raycast(ray, hit)) return;
    if (!engine::Input::GetMouseButtonDown(0)) return;
    inertia->refObject = _root;
    camera->transform().SetParent(_root.Get(), true);
}

} // namespace pinfolk
