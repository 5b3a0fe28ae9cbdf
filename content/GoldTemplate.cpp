/*
 * Registers the template of a gold heap: a root with the GoldResource and, below it, a container
 * of scaled spheres laid out by the table kLumps. GoldResource is given the container, and so
 * reaches the whole heap through one transform.
 */
#include "content/GoldTemplate.h"

#include <memory>

#include "battle/GoldResource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace pinfolk {

namespace {

// The shared mesh is a sphere of radius 0.5, so `size` is a lump's full extent: the rock, 2.2 wide
// around x 0, spans -1.1 to 1.1.
struct Lump {
    engine::Vector3 at;
    engine::Vector3 size;
    bool ore;
};

// A heap about 2.4 world units across: rock with gold lumps on it.
constexpr Lump kLumps[] = {
    {{0.0f, 0.35f, 0.0f}, {2.2f, 0.8f, 1.9f}, false},  {{0.5f, 0.8f, 0.2f}, {0.7f, 0.6f, 0.6f}, true},
    {{-0.4f, 0.75f, -0.3f}, {0.6f, 0.5f, 0.7f}, true}, {{0.0f, 1.05f, 0.0f}, {0.5f, 0.45f, 0.5f}, true},
    {{-0.7f, 0.45f, 0.6f}, {0.5f, 0.4f, 0.4f}, true},  {{0.8f, 0.4f, -0.7f}, {0.45f, 0.35f, 0.45f}, true},
};

} // namespace

void RegisterGoldTemplate() {
    engine::Resources::Register(GoldResource::kTemplatePath, [] {
        // Static, so made at the first use and shared by every heap; changing the mesh or a
        // material later would change all heaps.
        static const std::shared_ptr<engine::Mesh> lump = engine::Mesh::Sphere(0.5f, 10, 7);
        static const std::shared_ptr<engine::Material> rock =
            engine::Material::Create(engine::Color::Hex(0x6f665a));
        static const std::shared_ptr<engine::Material> ore =
            engine::Material::Create(engine::Color::Hex(0xf2c230));
        auto* root = engine::GameObject::Create("Gold0");
        auto* container = engine::GameObject::Create("Container", &root->transform());
        for (const Lump& l : kLumps) {
            auto* part = engine::GameObject::Create(l.ore ? "Ore" : "Rock", &container->transform());
            part->transform().set_localPosition(l.at);
            part->transform().set_localScale(l.size);
            part->AddComponent<engine::MeshFilter>(lump);
            part->AddComponent<engine::MeshRenderer>(l.ore ? ore : rock);
        }
        root->AddComponent<GoldResource>()->_container = &container->transform();
        return root;
    });
}

} // namespace pinfolk
