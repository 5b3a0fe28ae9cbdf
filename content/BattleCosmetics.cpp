/*
 * Dresses the battlefield out of simple boxes, cylinders and spheres that share one set of meshes.
 * AddBattleCosmetics seeds the cosmetic random stream first, then lays out two camps and a
 * windmill. Camp and Windmill only build objects and attach components. The variation and the
 * turning are left to those components, so the layout code draws no random numbers itself.
 */
#include "content/BattleCosmetics.h"

#include <memory>

#include "battle/Cosmetics.h"
#include "content/Battlefield.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "ui/SmallVisuals.h"

namespace pinfolk {

namespace {

constexpr int kStoresPerCamp = 14;
constexpr uint64_t kLooksSeedMix = 0x9e3779b97f4a7c15ull;

// Built once, on the first TheMeshes call, and kept until the program ends. Parts share these
// shapes and differ by scale and by a material of their own.
struct Meshes {
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
    std::shared_ptr<engine::Mesh> cylinder = engine::Mesh::Cylinder(0.5f, 1.0f, 12);
    std::shared_ptr<engine::Mesh> sphere = engine::Mesh::Sphere(0.5f, 10, 7);
};

const Meshes& TheMeshes() {
    static const Meshes meshes;
    return meshes;
}

engine::GameObject* Part(engine::Transform* parent, const char* name,
                         const std::shared_ptr<engine::Mesh>& mesh, const engine::Color& color,
                         const engine::Vector3& at, const engine::Vector3& size) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().set_localPosition(at);
    go->transform().set_localScale(size);
    go->AddComponent<engine::MeshFilter>(mesh);
    go->AddComponent<engine::MeshRenderer>(engine::Material::Create(color));
    return go;
}

// Stores in a loose block beside a castle, on the side away from the field's middle line.
void Camp(float x, float z) {
    const Meshes& m = TheMeshes();
    const float ground = battlefield::kGroundHeight;
    for (int i = 0; i < kStoresPerCamp; ++i) {
        auto* store = engine::GameObject::Create("Camp store");
        // Five stores to a row, so dx runs from -5.2 to 5.2 around x. Fourteen stores make rows of
        // 5, 5 and 4 at dz 0, 2.8 and 5.6.
        const float dx = static_cast<float>(i % 5) * 2.6f - 5.2f;
        const float dz = static_cast<float>(i / 5) * 2.8f;
        store->transform().set_position({x + dx, ground, z + dz});
        engine::GameObject* body =
            Part(&store->transform(), "Store", m.box, engine::Color::Hex(i % 2 ? 0x8b5a2b : 0x6e4a26),
                 {0.0f, 0.6f, 0.0f}, {1.3f, 1.2f, 1.1f});
        auto* shape = store->AddComponent<SetRandomMesh>();
        shape->_meshFilter = body->GetComponent<engine::MeshFilter>();
        // The box is listed twice, so an even pick gives it two times in three.
        shape->_meshes = {m.box, m.cylinder, m.box};
        auto* scale = store->AddComponent<SetRandomScale>();
        scale->_minScale = 0.7f;
        scale->_maxScale = 1.4f;
        store->AddComponent<RotateOnStart>();
        store->AddComponent<RandomFlipX>();
        // A lid that goes with its store when the store is left out.
        engine::GameObject* lid = Part(nullptr, "Store lid", m.box, engine::Color::Hex(0x4a3520),
                                       {x + dx, ground + 1.25f, z + dz}, {1.0f, 0.12f, 0.9f});
        store->AddComponent<DestroyRandom>()->_additional = {lid};
    }
}

void Windmill(const engine::Vector3& at) {
    const Meshes& m = TheMeshes();
    auto* mill = engine::GameObject::Create("Windmill");
    mill->transform().set_position(at);
    Part(&mill->transform(), "Tower", m.cylinder, engine::Color::Hex(0xd8d0c0), {0.0f, 4.0f, 0.0f},
         {3.0f, 8.0f, 3.0f});
    Part(&mill->transform(), "Roof", m.sphere, engine::Color::Hex(0x8b2a2a), {0.0f, 8.2f, 0.0f},
         {3.4f, 2.0f, 3.4f});
    auto* hub = engine::GameObject::Create("Sails", &mill->transform());
    // The hub sits 1.8 in front of the tower's axis. The sails are 0.1 thick, so their back is at
    // 1.75, just clear of the roof's radius of 1.7 and the tower's 1.5.
    hub->transform().set_localPosition({0.0f, 7.0f, 1.8f});
    for (int i = 0; i < 4; ++i) {
        auto* arm = engine::GameObject::Create("Sail arm", &hub->transform());
        // Each arm is a pivot at the hub, turned 0, 90, 180 or 270 degrees, so one sail offset
        // serves all four and turning the hub carries them together.
        arm->transform().set_localEulerAngles({0.0f, 0.0f, 90.0f * static_cast<float>(i)});
        Part(&arm->transform(), "Sail", m.box, engine::Color::Hex(0xf0ead8), {0.0f, 2.6f, 0.0f},
             {1.0f, 5.0f, 0.1f});
    }
    hub->AddComponent<RotateObjectLocal>()->_rotation = {0.0f, 0.0f, 40.0f};
}

} // namespace

void AddBattleCosmetics() {
    // Seeded before any store exists, so that whatever the stores draw comes from this battle's
    // seed. The +1 keeps seed 0 from giving 0.
    CosmeticRandom().Seed(engine::Random::seed() * kLooksSeedMix + 1);
    Camp(battlefield::kPlayerCastleX + 28.0f, 24.0f);
    Camp(battlefield::kEnemyCastleX - 28.0f, 24.0f);
    Windmill({battlefield::kPlayerCastleX + 60.0f, battlefield::kGroundHeight, 44.0f});
}

} // namespace pinfolk
