/*
 * Assembles the static scene around a battle from primitive meshes: sky and fog, two lights,
 * ground, a pair of castles and a camera. BuildBattleView reads the field's half extents from the
 * setup, passes them to BuildBattleLook, then places the castles and derives the camera from the
 * same numbers, so the picture scales with the field. Visible pieces go through Shape. The look is
 * written to the engine's static RenderSettings, so it is shared state that a later call
 * overwrites.
 */
#include "content/BattleView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/BattleSetup.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace pinfolk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

GameObject* Shape(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                  const std::shared_ptr<engine::Material>& material, const Vector3& at,
                  const Vector3& scale = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().set_localPosition(at);
    go->transform().set_localScale(scale);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>(material);
    return go;
}

// Gentle hills that rise only outside the field, so units stand on flat ground.
float Meadow(float x, float z, float halfLength, float halfWidth) {
    // Distance outside the field on each axis, zero within it; combined below, they make the rise
    // round the corners smoothly.
    const float dx = std::max(0.0f, std::fabs(x) - halfLength);
    const float dz = std::max(0.0f, std::fabs(z) - halfWidth);
    const float out = std::sqrt(dx * dx + dz * dz);
    const float rise = std::min(1.0f, out / 60.0f);
    // Squaring makes the slope start level at the field's edge. From 60 units out the height lies
    // between 2 and 10; at 30 units `rise` is 0.5 and the hills have a quarter of that.
    return rise * rise * (6.0f + 4.0f * std::sin(x * 0.031f) * std::cos(z * 0.047f));
}

} // namespace

void BuildBattleLook(float halfLength, float halfWidth) {
    engine::RenderSettings::skyTopColor = Color::Hex(0x3f7fd0);
    engine::RenderSettings::skyHorizonColor = Color::Hex(0xcfe3f2);
    engine::RenderSettings::skyBottomColor = Color::Hex(0x6d8a4a);
    engine::RenderSettings::ambientLight = {0.46f, 0.48f, 0.52f, 1.0f};
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    // Same colour as the horizon, so distant ground fades into the sky without a visible edge.
    engine::RenderSettings::fogColor = Color::Hex(0xcfe3f2);
    engine::RenderSettings::fogStartDistance = 150.0f + halfLength;
    engine::RenderSettings::fogEndDistance = 500.0f + 2.0f * halfLength;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().set_localEulerAngles({48.0f, -35.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.05f;
    light->color = Color::Hex(0xfff4e0);
    light->shadows = engine::LightShadows::Soft;
    GameObject* fill = GameObject::Create("Fill Light");
    fill->transform().set_localEulerAngles({25.0f, 150.0f, 0.0f});
    auto* fillLight = fill->AddComponent<engine::Light>();
    fillLight->intensity = 0.35f;
    fillLight->color = {0.75f, 0.82f, 1.0f, 1.0f};

    const float width = 2.0f * halfLength + 400.0f, depth = 2.0f * halfWidth + 400.0f;
    // The terrain grid starts at its object's origin, so the object sits at its corner.
    auto meadow = engine::Mesh::Terrain(width, depth, 48, 48, [=](float x, float z) {
        // Grid coordinates run from the corner, so half the size is subtracted to centre them. The
        // flat part reaches 4 units past the field, matching the Field plane's 8 extra units, and
        // sits 0.02 lower so the two surfaces do not flicker through each other.
        return Meadow(x - 0.5f * width, z - 0.5f * depth, halfLength + 4.0f, halfWidth + 4.0f) - 0.02f;
    });
    Shape("Meadow", nullptr, meadow, engine::Material::Create(Color::Hex(0x6c9a4c)),
          {-0.5f * width, 0, -0.5f * depth});
    Shape("Field", nullptr, engine::Mesh::Plane(2.0f * halfLength + 8.0f, 2.0f * halfWidth + 8.0f, 1),
          engine::Material::Create(Color::Hex(0x7fac58)), {0, 0.0f, 0});
}

GameObject* BuildCastleView(const Vector3& at, float facing, const Color& roof) {
    GameObject* castle = GameObject::Create("Castle");
    castle->transform().set_position(at);
    castle->transform().set_localScale({0.7f, 0.7f, 0.7f});
    engine::Transform* t = &castle->transform();
    auto stone = engine::Material::Create(Color::Hex(0xa8a49a));
    auto darkStone = engine::Material::Create(Color::Hex(0x7d7a72));
    auto roofs = engine::Material::Create(roof);
    auto wood = engine::Material::Create(Color::Hex(0x5a3a22));
    Shape("Keep", t, engine::Mesh::Box(), stone, {0, 6, 0}, {10, 12, 12});
    // The keep's face is at 5, so the gate, 0.3 thick at 5.05, spans 4.9 to 5.2 and stands proud
    // of the wall.
    Shape("Gate", t, engine::Mesh::Box(), wood, {facing * 5.05f, 2.2f, 0}, {0.3f, 4.4f, 3.2f});
    Shape("Keep roof", t, engine::Mesh::Cone(0.5f, 1.0f, 4), roofs, {0, 12, 0}, {12.5f, 6, 14.5f});
    for (float z : {-8.0f, 8.0f}) {
        Shape("Tower", t, engine::Mesh::Cylinder(0.5f, 1.0f, 12, true), darkStone, {0, 8, z}, {5, 16, 5});
        Shape("Tower roof", t, engine::Mesh::Cone(0.5f, 1.0f, 12), roofs, {0, 16, z}, {6, 5, 6});
    }
    Shape("Pole", t, engine::Mesh::Cylinder(0.5f, 1.0f, 6, true), wood, {0, 19.5f, 0}, {0.2f, 3.5f, 0.2f});
    Shape("Banner", t, engine::Mesh::Box(), roofs, {facing * 0.9f, 20.5f, 0}, {1.6f, 1.0f, 0.05f});
    return castle;
}

GameObject* BuildBattleView(const BattleSetup& battle) {
    const float halfLength = battle.halfLength(), halfWidth = battle.halfWidth();
    BuildBattleLook(halfLength, halfWidth);
    // In the margin behind each army, clear of its last rank.
    const float castleX = std::max(halfLength - 8.0f, 8.0f);
    BuildCastleView({-castleX, 0, 0}, 1.0f, Color::Hex(0x3a6fc4));
    BuildCastleView({castleX, 0, 0}, -1.0f, Color::Hex(0x9a2a2a));

    // From the side (-z), high enough to see over the front rank into the ranks behind; the castles at the
    // picture's edges.
    const float span = std::max(castleX + 4.0f, halfWidth * 1.4f);
    // With `castleX` 52 and a half width of 30, `span` is 56 and `distance` about 64, which puts
    // the camera near y 25 and z -54. The offsets are multiples of `distance`, so the downward
    // angle stays about 22 degrees whatever the field's size.
    const float distance = span / 0.88f;
    GameObject* go = GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    go->transform().set_position({0.0f, 0.4f * distance, -0.85f * distance});
    go->transform().LookAt(Vector3(0.0f, 0.0f, 0.12f * distance));
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 2000.0f;
    return go;
}

} // namespace pinfolk
