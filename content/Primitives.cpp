/*
 * Creates coloured mesh objects whose materials come from a cache, so parts with equal colour and
 * lighting use the same material.
 */
#include "content/Primitives.h"

#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace pinfolk::primitives {

std::shared_ptr<engine::Material> Paint(const engine::Color& color, bool lit) {
    static std::map<std::tuple<float, float, float, float, bool>, std::shared_ptr<engine::Material>> cache;
    // Indexing inserts an empty slot for a new key, which the next line fills. Keys compare the
    // exact float values, so colours that differ slightly get separate materials. Changing a
    // returned material changes everything painted with it.
    auto& slot = cache[{color.r, color.g, color.b, color.a, lit}];
    if (!slot) slot = engine::Material::Create(color, lit);
    return slot;
}

// The transform values are local, so a scaled parent also scales the part and its offset.
engine::GameObject* Part(engine::Transform& parent, const char* name,
                         const std::shared_ptr<engine::Mesh>& mesh, const engine::Color& color,
                         const engine::Vector3& position, const engine::Vector3& scale,
                         const engine::Vector3& euler, bool lit) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    go->transform().set_localPosition(position);
    go->transform().set_localEulerAngles(euler);
    go->transform().set_localScale(scale);
    go->AddComponent<engine::MeshFilter>(mesh);
    go->AddComponent<engine::MeshRenderer>(Paint(color, lit));
    return go;
}

} // namespace pinfolk::primitives
