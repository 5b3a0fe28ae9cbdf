/*
 * Turns a resource path into an instance in the scene: the short form passes the identity rotation
 * to the full one, which gives null before instantiating when the load fails.
 */
#include "battle/TemplateSpawner.h"

#include "engine/core/Resources.h"

namespace pinfolk {

engine::GameObject* TemplateSpawner::Spawn(std::string_view path, const engine::Vector3& position) {
    return Spawn(path, position, engine::Quaternion(1, 0, 0, 0));
}

engine::GameObject* TemplateSpawner::Spawn(std::string_view path, const engine::Vector3& position,
                                           const engine::Quaternion& rotation) {
    const engine::Prefab* prefab = engine::Resources::Load(path);
    if (!prefab) return nullptr;
    return engine::Instantiate(prefab, position, rotation);
}

} // namespace pinfolk
