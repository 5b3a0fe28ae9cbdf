/*
 * Turns biome data into the land, props, sky and water of the battle scene. RegisterSceneryContent
 * has to succeed first: it fills the one shared catalog and registers a builder for each biome,
 * while the terrain and dressing functions do nothing without that catalog. A biome's builder
 * makes generators that hold prop templates, and a template picks size, turn and shade at random
 * whenever its build runs. BuildBattleTerrain prepares the ground for all styles at once, and
 * DressBattlefield adds the look of a single biome.
 */
#include "content/Scenery.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/ObstaclesGenerator.h"
#include "content/Battlefield.h"
#include "content/BiomeData.h"
#include "content/DataFile.h"
#include "content/Primitives.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "ui/SceneryBehaviours.h"
#include "ui/TerrainVisuals.h"

namespace pinfolk {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace bf = battlefield;

// Empty until a registration succeeds. It is shared because the registered builders keep their own
// hold on it, so a later registration can swap in a new catalog without pulling the old one from
// under a builder still in use.
std::shared_ptr<const BiomeCatalog>& Catalog() {
    static std::shared_ptr<const BiomeCatalog> catalog;
    return catalog;
}

// A radius of 0.5 and a height of 1 let a part's scale be read as its full width and height. The
// disc is the cylinder with 32 sides in place of 10, because the pool is 110 units long and would
// show its corners.
struct Meshes {
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
    std::shared_ptr<engine::Mesh> sphere = engine::Mesh::Sphere(0.5f, 10, 7);
    std::shared_ptr<engine::Mesh> cylinder = engine::Mesh::Cylinder(0.5f, 1.0f, 10);
    std::shared_ptr<engine::Mesh> cone = engine::Mesh::Cone(0.5f, 1.0f, 10);
    std::shared_ptr<engine::Mesh> disc = engine::Mesh::Cylinder(0.5f, 1.0f, 32);
};

// Built on the first call; later props share these meshes instead of making their own.
const Meshes& Shapes() {
    static const Meshes meshes;
    return meshes;
}

using primitives::Part;

// Only the top is clamped, so f must not be negative: 0.95 times 1.12 would be 1.064 and becomes
// 1. Alpha passes through unchanged.
Color Shade(const Color& c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

// One prop, its base at the origin; returns the radius units keep clear of.
float BuildProp(engine::Transform& t, PropKind kind, const Color& color, float size) {
    const Meshes& m = Shapes();
    const Color bark = Color::Hex(0x5a3d22);
    // Parts are laid out in the prop's own units, before the root is scaled. Cylinders and spheres
    // are placed by their middle and cones by their foot: the pine's trunk, 3 high, sits at y 1.5
    // to stand on the ground, and its crown starts at 2.5, below the trunk's top, so no gap shows.
    switch (kind) {
    case PropKind::Pine:
        Part(t, "Trunk", m.cylinder, bark, {0, 1.5f, 0}, {0.9f, 3.0f, 0.9f});
        Part(t, "Crown", m.cone, color, {0, 2.5f, 0}, {6.0f, 7.0f, 6.0f});
        Part(t, "Crown top", m.cone, Shade(color, 1.12f), {0, 7.0f, 0}, {4.2f, 5.5f, 4.2f});
        // Less than the crown's half width of 3, so units may pass a little under the leaves.
        return 2.5f;
    case PropKind::Round:
        Part(t, "Trunk", m.cylinder, bark, {0, 2.0f, 0}, {1.0f, 4.0f, 1.0f});
        Part(t, "Crown", m.sphere, color, {0, 6.0f, 0}, {6.5f, 6.0f, 6.5f});
        return 2.5f;
    case PropKind::Bush:
        Part(t, "Leaves", m.sphere, color, {0, 1.0f, 0}, {3.2f, 2.4f, 3.0f});
        Part(t, "Leaves", m.sphere, Shade(color, 1.1f), {1.3f, 0.8f, 0.6f}, {2.2f, 1.8f, 2.2f});
        Part(t, "Leaves", m.sphere, Shade(color, 0.9f), {-1.2f, 0.7f, -0.4f}, {2.0f, 1.6f, 2.0f});
        return 2.0f;
    case PropKind::Cactus:
        Part(t, "Stem", m.cylinder, color, {0, 3.0f, 0}, {1.4f, 6.0f, 1.4f});
        Part(t, "Arm", m.cylinder, color, {1.3f, 3.5f, 0}, {0.8f, 2.6f, 0.8f}, {0, 0, -35.0f});
        Part(t, "Arm", m.cylinder, color, {-1.2f, 2.6f, 0}, {0.8f, 2.0f, 0.8f}, {0, 0, 40.0f});
        return 1.5f;
    case PropKind::DeadTree:
        Part(t, "Trunk", m.cylinder, color, {0, 3.0f, 0}, {0.7f, 6.0f, 0.7f});
        Part(t, "Branch", m.cylinder, color, {0.8f, 5.0f, 0}, {0.4f, 3.0f, 0.4f}, {0, 0, -40.0f});
        Part(t, "Branch", m.cylinder, color, {-0.7f, 4.2f, 0}, {0.4f, 2.4f, 0.4f}, {0, 0, 35.0f});
        return 1.0f;
    case PropKind::Crystal:
        Part(t, "Crystal", m.cone, color, {0, 0, 0}, {2.5f, 8.0f, 2.5f});
        Part(t, "Crystal", m.cone, Shade(color, 1.25f), {1.2f, 0, 0.6f}, {1.5f, 5.0f, 1.5f}, {0, 0, -18.0f});
        Part(t, "Crystal", m.cone, Shade(color, 0.8f), {-1.0f, 0, -0.5f}, {1.3f, 4.0f, 1.3f},
             {10.0f, 0, 20.0f});
        return 2.0f;
    case PropKind::Mushroom:
        Part(t, "Stem", m.cylinder, Color::Hex(0xe8e0d0), {0, 2.5f, 0}, {1.0f, 5.0f, 1.0f});
        Part(t, "Cap", m.sphere, color, {0, 5.2f, 0}, {5.5f, 2.4f, 5.5f});
        return 2.5f;
    case PropKind::IceSpike:
        Part(t, "Spike", m.cone, color, {0, 0, 0}, {2.2f, 14.0f, 2.2f});
        Part(t, "Spike", m.cone, Shade(color, 1.1f), {1.4f, 0, 0.8f}, {1.4f, 8.0f, 1.4f}, {0, 0, -12.0f});
        Part(t, "Spike", m.cone, Shade(color, 0.9f), {-1.2f, 0, -0.6f}, {1.2f, 6.0f, 1.2f}, {8.0f, 0, 14.0f});
        return 2.0f;
    case PropKind::Rock:
        // Sunk on purpose into the ground: half the height is 1.1, so a middle at 0.6 leaves 0.5
        // below and hides the rounded underside.
        Part(t, "Stone", m.sphere, color, {0, 0.6f, 0}, {3.6f, 2.2f, 3.0f});
        return 1.8f;
    case PropKind::Boulder:
        Part(t, "Stone", m.sphere, color, {0, 1.6f, 0}, {5.0f, 4.0f, 4.6f});
        Part(t, "Stone", m.sphere, Shade(color, 0.9f), {2.0f, 0.8f, 1.0f}, {2.6f, 2.0f, 2.4f});
        return 2.8f;
    case PropKind::Pillar:
        // The one kind that uses size. At 1.3 the column is 10.4 high with its middle at 5.2, and
        // the cap needs the same factor to sit on the top at 10.4.
        Part(t, "Column", m.cylinder, color, {0, 4.0f * size, 0}, {2.6f, 8.0f * size, 2.6f});
        Part(t, "Cap", m.box, Shade(color, 0.85f), {0, 8.0f * size, 0}, {3.4f, 1.0f, 3.4f}, {0, 30.0f, 0});
        return 1.6f;
    }
    // Reached only by a value that matches none of the cases above.
    return 1.0f;
}

// Templates of props, one per kind, colour and use, kept for the whole run.
const engine::Prefab* PropTemplate(PropKind kind, const Color& color, bool obstacle) {
    // The map owns each template through a unique_ptr, so the plain pointers handed to generators
    // stay good while more are added. Colour is in the key because the build captures it: pines in
    // two greens need two templates.
    static std::map<std::tuple<int, float, float, float, bool>, std::unique_ptr<engine::Prefab>> templates;
    auto& slot = templates[{static_cast<int>(kind), color.r, color.g, color.b, obstacle}];
    if (slot) return slot.get();
    slot = std::make_unique<engine::Prefab>();
    slot->path = std::string("Scenery prop ") + std::to_string(static_cast<int>(kind));
    // Runs later, once for each prop made, so it captures by value and does not lean on the
    // caller's data.
    slot->build = [kind, color, obstacle] {
        GameObject* root = GameObject::Create(obstacle ? "Obstacle" : "Prop");
        // One factor for all three axes keeps the proportions. A pillar's height is also stretched
        // by BuildProp's size, so its column reaches at most about 14 units: 8 * 1.3 * 1.35.
        const float size = SceneryRandom().Range(0.8f, 1.35f);
        root->transform().set_localScale({size, size, size});
        root->transform().Rotate({0.0f, SceneryRandom().Range(0.0f, 360.0f), 0.0f});
        const float radius =
            BuildProp(root->transform(), kind, Shade(color, SceneryRandom().Range(0.88f, 1.1f)),
                      SceneryRandom().Range(0.8f, 1.3f));
        // Units walk round what stands on the field.
        if (obstacle) engine::NavMeshObstacle::AddCylinder(*root, radius, 6.0f, {0, 3.0f, 0});
        return root;
    };
    return slot.get();
}

// Makes one generator under the parent and hands it its settings. The list is moved in, but the
// templates it points to still belong to PropTemplate's map.
GameObject* Generator(engine::Transform& parent, const char* name, const Vector3& at, int count, int zSpread,
                      std::vector<const engine::Prefab*> templates) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().set_position(at);
    auto* g = go->AddComponent<ObstaclesGenerator>();
    g->Count = count;
    g->ZDistMax = zSpread;
    g->_obstacleTemplates = std::move(templates);
    g->_random90Degree = true;
    return go;
}

// A biome's tree: obstacles in a band of the field's far side, clear of the castles, the grid and the
// armies' lines; props in two bands beyond the field.
GameObject* BuildGeneratorTree(TerrainBiome biome, const BiomeLook& look) {
    GameObject* root = GameObject::Create(kObstaclesGeneratorName);
    root->AddComponent<ObstacleGeneratorRoot>()->BackgroundType = biome;
    std::vector<const engine::Prefab*> obstacles, props;
    for (PropKind k : look.obstacles)
        obstacles.push_back(PropTemplate(k, look.obstacleColor, true));
    // Colours repeat when there are fewer of them than props: with 2 colours, the third prop (i =
    // 2) takes the first again. propColors must hold at least one colour whenever props is not
    // empty, or the remainder has no divisor.
    for (size_t i = 0; i < look.props.size(); ++i)
        props.push_back(PropTemplate(look.props[i], look.propColors[i % look.propColors.size()], false));
    const float y = bf::kGroundHeight;
    // The -x row reaches 131 units back from x 20 and the +x row 14 a prop forward: both stay within the
    // castles' fronts at x -140 and 140.
    Generator(root->transform(), "Field obstacles", {20.0f, y, 42.0f}, look.obstacleCount, 12, obstacles);
    // This band starts at z 66 with a spread of 44, up to 110, and the far one starts at 150.
    // DressBattlefield lays its pool in the gap, from z 113 to 143, so moving either band can put
    // props in the water.
    Generator(root->transform(), "Near scenery", {-320.0f, y, 66.0f}, 48, 44, props);
    Generator(root->transform(), "Far scenery", {-300.0f, y, 150.0f}, 44, 120, props);
    return root;
}

std::shared_ptr<engine::Texture2D> PatchTexture(const GroundStyleData& style) {
    constexpr int n = 64;
    std::vector<Color> px(static_cast<size_t>(n * n));
    // Soft blotches from a few waves, the same at every edge so the texture tiles.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // u and v make one full turn across the texture. Dividing by n, not n - 1, leaves the
            // last column a step short of the first, so no pixel is doubled where two tiles meet.
            const float u = static_cast<float>(x) / n * 6.2831853f,
                        v = static_cast<float>(y) / n * 6.2831853f;
            // The factors on u and v have to be whole numbers: 2.5 would not come back to its
            // start at the edge, and the ground would show seams.
            const float w = std::sin(u * 2.0f + std::sin(v * 3.0f)) * std::cos(v * 2.0f - std::sin(u)) +
                            0.5f * std::sin(u * 5.0f + v * 3.0f);
            // w lies within -1.5 and 1.5, and the shift of 0.35 favours the land colour: where the
            // waves are zero, as at pixel 0, 0, the mix is 35 percent patches.
            px[static_cast<size_t>(y * n + x)] = engine::Lerp(style.land, style.patches, w * 0.5f + 0.35f);
        }
    auto texture = std::make_shared<engine::Texture2D>(n, n);
    texture->SetPixels(px);
    texture->Apply();
    return texture;
}

} // namespace

// Loads everything before it touches shared state, so a failed call leaves an earlier catalog and
// its builders in place.
bool RegisterSceneryContent(const std::filesystem::path& dataDir) {
    const std::filesystem::path dir = DataDir(dataDir);
    std::vector<std::string> errors;
    std::optional<BiomeCatalog> loaded = LoadBiomes(dir, errors);
    if (!loaded) {
        LogErrors(errors);
        return false;
    }
    // Has to come before the loop, since each builder copies this pointer as it is registered and
    // keeps that catalog from then on.
    Catalog() = std::make_shared<const BiomeCatalog>(std::move(*loaded));
    // Relies on the biomes being numbered from 0 up to kBiomeCount without gaps.
    for (int i = 0; i < kBiomeCount; ++i) {
        const auto biome = static_cast<TerrainBiome>(i);
        engine::Resources::Register(
            "Game/ObstaclesGenerator" + std::string(BiomeName(biome)),
            [catalog = Catalog(), biome] { return BuildGeneratorTree(biome, catalog->look(biome)); });
    }
    return true;
}

// A plain pointer that owns nothing: fetch it again after a registration rather than keeping it.
const BiomeCatalog* SceneryCatalog() {
    return Catalog().get();
}

GameObject* BuildBattleTerrain() {
    const BiomeCatalog* catalog = SceneryCatalog();
    if (!catalog) return nullptr;
    GameObject* pivot = GameObject::Create("Terrain");
    // Its own z axis points up: TerrainVisuals turns the land about it.
    pivot->transform().set_eulerAngles({-90.0f, 0.0f, 0.0f});
    GameObject* land = GameObject::Create("Terrain ground", &pivot->transform());
    // Cancels the pivot's -90 degrees, so the plane lies level and still follows the pivot when
    // that turns.
    land->transform().set_localEulerAngles({90.0f, 0.0f, 0.0f});
    // Set as a world position after parenting, so the pivot's tilt does not matter. The 0.05 keeps
    // the land from flickering through surfaces at the field's height.
    land->transform().set_position({0.0f, bf::kGroundHeight - 0.05f, 0.0f});
    land->AddComponent<engine::MeshFilter>(engine::Mesh::Plane(2600.0f, 2600.0f, 24));
    auto* renderer = land->AddComponent<engine::MeshRenderer>();
    auto* visuals = pivot->AddComponent<TerrainVisuals>();
    visuals->_material = engine::Material::Create(Color::White());
    // One material and one fog colour are added per style, in catalog order, so a single index
    // picks both. Keep the two pushes together.
    for (const GroundStyleData& style : catalog->styles) {
        auto material = engine::Material::Create(Color::White());
        material->set_mainTexture(PatchTexture(style));
        material->set_mainTextureScale({40.0f, 40.0f});
        visuals->_groundMaterials.push_back(material);
        visuals->_fogColors.push_back(style.fog);
    }
    // The first style is the starting ground, so the catalog must hold at least one.
    renderer->set_sharedMaterial(visuals->_groundMaterials[0]);
    visuals->_terrainRenderers.emplace_back(renderer);
    return pivot;
}

void DressBattlefield(engine::Transform& parent, TerrainBiome biome) {
    const BiomeCatalog* catalog = SceneryCatalog();
    if (!catalog) return;
    const BiomeLook& look = catalog->look(biome);
    const GroundStyleData& style = catalog->style(biome);
    GameObject* scenery = GameObject::Create("Scenery", &parent);
    scenery->AddComponent<SceneVisuals>();
    scenery->AddComponent<SetFogNBackground>();

    auto* light = scenery->AddComponent<AmbientLightSettings>();
    // The same fog colour that BuildBattleTerrain hands to TerrainVisuals for this style, so the
    // background and the land fade to one colour.
    light->backgroundColor = style.fog;
    light->ambientLight = look.ambient;
    light->ambientIntensity = 1.0f;
    light->lightDirectionalColor = look.sunColor;
    light->lightDirectionalIntensity = look.sunIntensity;
    light->useFog = true;
    light->fogStart = look.fogStart;
    light->fogEnd = look.fogEnd;
    light->_fogMode = engine::FogMode::Linear;
    light->_backgroundType = engine::CameraClearFlags::Skybox;
    light->_skyboxMaterial = engine::Material::Create(Color::White(), false);
    light->_skyboxMaterial->SetColor("_SkyTint", look.skyTop);
    light->_skyboxMaterial->SetColor("_HorizonColor", look.skyHorizon);
    light->_skyboxMaterial->SetColor("_GroundColor", look.skyBottom);

    // The sun turns slowly about the vertical: it hangs at its height from an upright pivot.
    if (GameObject* sun = GameObject::Find("Directional Light")) {
        // The yaw goes on the pivot and the pitch on the light below it, so turning the pivot
        // moves the sun round without raising or lowering it. The scene's own light is moved here,
        // not copied; if none is found, the rest of the dressing still goes on.
        GameObject* pivot = GameObject::Create("Sun pivot", &parent);
        pivot->transform().set_eulerAngles({0.0f, look.sunYaw, 0.0f});
        pivot->AddComponent<SunControl>()->sunRotationSpeed_y = look.sunTurn;
        sun->transform().SetParent(&pivot->transform(), false);
        sun->transform().set_localEulerAngles({look.sunPitch, 0.0f, 0.0f});
        sun->transform().set_localPosition({0, 0, 0});
        if (auto* l = sun->GetComponent<engine::Light>()) l->shadows = engine::LightShadows::Soft;
    }

    GameObject* clouds = GameObject::Create("Clouds", &scenery->transform());
    clouds->transform().set_position({0.0f, 0.0f, 0.0f});
    clouds->AddComponent<CloudsControl>()->cloudsMoveSpeed_x = look.cloudSpeed;
    for (int i = 0; i < look.clouds; ++i) {
        GameObject* cloud = GameObject::Create("Cloud", &clouds->transform());
        // Each cloud gets its own slot and stays between 0.1 and 0.9 of it, so neighbours start at
        // least a fifth of a slot apart. With 6 clouds a slot is 400 wide: the first lies between
        // x -1160 and -840, the second between -760 and -440.
        const float spread = 2400.0f / static_cast<float>(std::max(look.clouds, 1));
        cloud->transform().set_position(
            {-1200.0f + spread * (static_cast<float>(i) + SceneryRandom().Range(0.1f, 0.9f)),
             SceneryRandom().Range(95.0f, 140.0f), SceneryRandom().Range(180.0f, 520.0f)});
        const float s = SceneryRandom().Range(0.8f, 1.6f);
        cloud->transform().set_localScale({s, s, s});
        // Three overlapping puffs at x -14, 0 and 14; the middle one is 4 higher and 20 wide
        // instead of 26, which gives the cloud its hump.
        for (int k = 0; k < 3; ++k)
            Part(cloud->transform(), "Puff", Shapes().sphere, look.cloudColor,
                 {static_cast<float>(k - 1) * 14.0f, static_cast<float>(k % 2) * 4.0f, 0.0f},
                 {26.0f - static_cast<float>(k % 2) * 6.0f, 9.0f, 16.0f}, {0, 0, 0}, false);
    }

    if (look.water) {
        // A pool between the two bands of props, and its shimmer.
        const Vector3 at{40.0f, bf::kGroundHeight + 0.02f, 128.0f};
        // Changes the pool's last Part argument and the glint's tint; the pool's own colour comes
        // from the look in both cases.
        const bool lava = biome == TerrainBiome::Rocky;
        Part(scenery->transform(), "Water", Shapes().disc, look.waterColor, at, {110.0f, 0.04f, 30.0f},
             {0, 0, 0}, !lava);
        // Made afresh for each pool and given to both the renderer and WaterFade, so what the fade
        // does to it shows on this glint and on no other.
        auto shimmer = engine::Material::Create({1, 1, 1, 0}, false);
        shimmer->set_renderMode(engine::RenderMode::Transparent);
        GameObject* glint = GameObject::Create("Water shimmer", &scenery->transform());
        // Both discs are 0.04 thick, so lifting the glint by 0.05 leaves 0.01 between them and
        // they do not flicker. Its 96 by 24 also stays inside the pool's 110 by 30.
        glint->transform().set_position(at + Vector3{0, 0.05f, 0});
        glint->transform().set_localScale({96.0f, 0.04f, 24.0f});
        glint->AddComponent<engine::MeshFilter>(Shapes().disc);
        glint->AddComponent<engine::MeshRenderer>(shimmer)->color =
            lava ? Color{1.0f, 0.85f, 0.3f, 0.6f} : Color{0.85f, 0.95f, 1.0f, 0.35f};
        auto* fade = glint->AddComponent<WaterFade>();
        fade->_material = shimmer;
        fade->_speed = 0.6f;
    }
}

} // namespace pinfolk
