/*
 * Turns loaded battlefield data into castles, backgrounds and enemy armies made of primitive
 * shapes with colliders and navigation obstacles. RegisterBattlefieldContent loads the catalog and
 * registers one builder callback per entry under a resource path; the callbacks share ownership of
 * the catalog. For a castle, CastleBuilder creates the destructible pieces, appends them to the
 * visuals' destruction order and links each to a broken version from a cache shared by the whole
 * run. A background also depends on the scene and on GameModel::Biome at the moment it is built.
 * The camera rig is built separately and needs no catalog.
 */
#include "content/Battlefield.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/Castle.h"
#include "battle/CastleVisuals.h"
#include "battle/DestroyAfterTime.h"
#include "battle/EnemySpawnPoint.h"
#include "battle/FireLightControl.h"
#include "content/BattlefieldData.h"
#include "content/BiomeData.h"
#include "content/DataFile.h"
#include "content/Primitives.h"
#include "content/Scenery.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "model/GameModel.h"
#include "ui/CameraAspect.h"
#include "ui/Inertia.h"
#include "ui/MoveCamera.h"
#include "ui/TerrainVisuals.h"

namespace pinfolk {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace bf = battlefield;

// ---- shared meshes and materials ----

struct Meshes {
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
    std::shared_ptr<engine::Mesh> sphere = engine::Mesh::Sphere(0.5f, 14, 9);
    std::shared_ptr<engine::Mesh> cylinder = engine::Mesh::Cylinder(0.5f, 1.0f, 14);
    std::shared_ptr<engine::Mesh> cone = engine::Mesh::Cone(0.5f, 1.0f, 14);
    std::shared_ptr<engine::Mesh> quad = engine::Mesh::Quad();
};

const Meshes& Shapes() {
    // Built on the first call and reused afterwards, so the many parts below share five meshes
    // instead of making their own.
    static const Meshes meshes;
    return meshes;
}

using primitives::Part;

Color Shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Takes world coordinates although the marker is a child: the position is set after parenting, so
// callers can use battlefield constants directly.
GameObject* Marker(engine::Transform& parent, const char* name, const Vector3& world, float yaw = 0.0f) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().set_position(world);
    go->transform().set_eulerAngles({0.0f, yaw, 0.0f});
    return go;
}

// ---- explosion and fractures ----

GameObject* BuildExplosion() {
    GameObject* root = GameObject::Create("Explosion");
    auto* fire = root->AddComponent<engine::ParticleSystem>();
    fire->duration = 1.0f;
    fire->looping = false;
    fire->startLifetime = {0.5f, 1.1f};
    fire->startSpeed = {6.0f, 16.0f};
    fire->startSize = {2.0f, 4.5f};
    fire->startColor = Color::Hex(0xffd24a);
    fire->randomStartColor = true;
    fire->startColor2 = Color::Hex(0xe0441c);
    fire->shape = engine::ParticleSystemShape::Sphere;
    fire->shapeRadius = 2.0f;
    // With a zero rate, the burst of 45 at the start is the only source of fire particles.
    fire->emission.rateOverTime = 0.0f;
    fire->emission.bursts = {{0.0f, 45, 1, 0.01f}};
    fire->fadeOut = true;
    fire->endSizeMultiplier = 0.3f;
    fire->drag = 0.6f;
    fire->simulationSpace = engine::ParticleSystemSimulationSpace::World;

    GameObject* smokeObject = GameObject::Create("Smoke", &root->transform());
    auto* smoke = smokeObject->AddComponent<engine::ParticleSystem>();
    smoke->duration = 1.5f;
    smoke->looping = false;
    smoke->startLifetime = {1.5f, 2.8f};
    smoke->startSpeed = {2.0f, 6.0f};
    smoke->startSize = {3.0f, 6.0f};
    smoke->startColor = Color::Hex(0x4a4440, 0.8f);
    smoke->randomStartColor = true;
    smoke->startColor2 = Color::Hex(0x8a8580, 0.6f);
    smoke->shape = engine::ParticleSystemShape::Hemisphere;
    smoke->shapeRadius = 3.0f;
    smoke->emission.rateOverTime = 0.0f;
    smoke->emission.bursts = {{0.05f, 25, 1, 0.01f}};
    smoke->fadeOut = true;
    smoke->endSizeMultiplier = 2.0f;
    // Negative gravity makes the smoke drift upwards while it grows to twice its size and fades.
    smoke->gravityModifier = -0.05f;
    smoke->simulationSpace = engine::ParticleSystemSimulationSpace::World;

    // The timer must outlast the slowest particles: smoke starts at 0.05 s and lives up to 2.8 s,
    // so it is gone by about 2.85 s. Raise this when lengthening the lifetimes.
    root->AddComponent<DestroyAfterTime>()->TimerMax = 4.0f;
    return root;
}

// Broken versions of castle pieces, one per shape and colour, kept for the whole run.
std::map<std::string, std::unique_ptr<engine::Prefab>>& Fractures() {
    // Castle pieces keep raw pointers to these prefabs. They stay valid because each prefab has
    // its own allocation, which does not move as the map grows, and nothing here erases an entry.
    static std::map<std::string, std::unique_ptr<engine::Prefab>> fractures;
    return fractures;
}

// Blocks that fill the piece's box (size, base at the origin) and tumble apart.
const engine::Prefab* FractureOf(const Vector3& size, const Color& color) {
    // The size and the three colour channels identify a fracture; alpha is not part of the key, so
    // pieces that differ only in alpha share one.
    const std::string key = std::to_string(size.x) + "x" + std::to_string(size.y) + "x" +
                            std::to_string(size.z) + "/" + std::to_string(color.r) + "," +
                            std::to_string(color.g) + "," + std::to_string(color.b);
    // Indexing inserts an empty slot on the first request, which is then filled below; later
    // requests with the same key return the stored prefab.
    auto& slot = Fractures()[key];
    if (slot) return slot.get();
    slot = std::make_unique<engine::Prefab>();
    slot->path = "Fracture " + key;
    // Size and colour are captured by value because the callback can run long after this call's
    // arguments are gone.
    slot->build = [size, color] {
        GameObject* root = GameObject::Create("Fracture");
        // Larger pieces get more blocks, from 2 x 3 x 2 = 12 up to 3 x 4 x 4 = 48. A wall of 4 x
        // 10 x 12 becomes 2 x 3 x 4 = 24 blocks of 2 x 3.33 x 3.
        const int nx = size.x > 6.0f ? 3 : 2, ny = size.y > 12.0f ? 4 : 3, nz = size.z > 10.0f ? 4 : 2;
        const Vector3 cell{size.x / static_cast<float>(nx), size.y / static_cast<float>(ny),
                           size.z / static_cast<float>(nz)};
        // Seeded from the size alone, so pieces of equal size break with the same random numbers
        // each time; 4 x 10 x 12 gives 524 + 170 + 12 = 706.
        std::minstd_rand random(static_cast<uint32_t>(size.x * 131.0f + size.y * 17.0f + size.z));
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        for (int ix = 0; ix < nx; ++ix)
            for (int iy = 0; iy < ny; ++iy)
                for (int iz = 0; iz < nz; ++iz) {
                    // Block centres: x and z are measured from the piece's middle, y from its
                    // base. A width of 4 in two blocks gives x = -1 and 1.
                    const Vector3 at{(static_cast<float>(ix) + 0.5f) * cell.x - size.x * 0.5f,
                                     (static_cast<float>(iy) + 0.5f) * cell.y,
                                     (static_cast<float>(iz) + 0.5f) * cell.z - size.z * 0.5f};
                    // Scaling to 0.94 leaves a small gap between neighbours, so the blocks do not
                    // start out pressed against each other and get pushed apart by the physics.
                    GameObject* chunk = Part(root->transform(), "Chunk", Shapes().box,
                                             Shade(color, 0.8f + 0.1f * spread(random)), at, cell * 0.94f);
                    // Keeps flying debris from catching raycasts meant for the ground or for
                    // units.
                    chunk->set_layer(engine::Physics::kIgnoreRaycastLayer);
                    chunk->AddComponent<engine::BoxCollider>();
                    auto* body = chunk->AddComponent<engine::Rigidbody>();
                    // Mass follows volume, and the added 1 keeps thin blocks from becoming almost
                    // weightless: 2 x 3.33 x 3 is about 20, so the mass is about 5.
                    body->set_mass(cell.x * cell.y * cell.z * 0.2f + 1.0f);
                    body->set_drag(0.2f);
                    // Thrown outwards from the piece's middle, the higher blocks the harder, so the stack
                    // topples instead of settling.
                    Vector3 out{at.x + 0.3f * spread(random), 0.0f, at.z + 0.3f * spread(random)};
                    const float len = glm::length(out);
                    // On a very thin piece the random offset can cancel the block's own, so a
                    // near-zero vector gets a fallback direction instead of being divided by its
                    // length.
                    out = len > 1e-3f ? out / len : Vector3{spread(random), 0.0f, 1.0f};
                    // In a piece 10 high with three layers, the centres at 1.67, 5 and 8.33 give
                    // speeds of about 2.7, 4 and 5.3. The lower limit of 1 on the height avoids
                    // dividing by a tiny number.
                    const float push = 2.0f + 4.0f * at.y / std::max(size.y, 1.0f);
                    body->set_velocity(out * push + Vector3{0.0f, 1.0f + spread(random), 0.0f});
                    body->set_angularVelocity(
                        {spread(random) * 2.0f, spread(random) * 2.0f, spread(random) * 2.0f});
                }
        root->AddComponent<DestroyAfterTime>()->TimerMax = 8.0f;
        return root;
    };
    return slot.get();
}

// ---- castles ----

struct CastleBuilder {
    // Held by reference, so the builder must not outlive the castle data; BuildCastle creates and
    // uses it within one call.
    const CastleData& data;
    GameObject* root;
    CastleVisuals* visuals;
    const char* tag;
    float baseX;  // the front wall's line
    float inward; // +1 for the player's castle (its front faces +x), -1 for the enemy's

    // A destructible piece of the given box size standing on the ground at (x, z) of the castle's line.
    GameObject* Piece(const char* name, float dx, float z, const Vector3& size, float lives,
                      const Color& color) {
        GameObject* go = GameObject::Create(name, &root->transform());
        go->set_tag(tag);
        // Multiplying by `inward` mirrors the layout: a negative `dx` lies behind the front wall
        // for both sides. The object's origin is at the piece's base, which is why the collider,
        // obstacle and body are all raised by half the height.
        go->transform().set_position({baseX + dx * inward, bf::kGroundHeight, z});
        go->AddComponent<engine::BoxCollider>(Vector3{0, size.y * 0.5f, 0}, size);
        // Units walk round the castle rather than through it.
        engine::NavMeshObstacle::AddBox(*go, size, {0, size.y * 0.5f, 0});
        auto* piece = go->AddComponent<Castle>();
        piece->lives = lives;
        // Half the longer horizontal side: a wall 4 thick and 12 long gets 6, the keep 7.
        piece->size = std::max(size.x, size.z) * 0.5f;
        piece->fracture = FractureOf(size, color);
        Part(go->transform(), "Body", Shapes().box, color, {0, size.y * 0.5f, 0}, size);
        // The order of Piece calls is the order of this list, so moving a call in Build changes
        // the destruction order.
        visuals->CastleDestructionOrder.push_back(piece);
        return go;
    }

    void Roof(GameObject& piece, const Vector3& size) {
        const Color roof = data.roofColor;
        switch (data.roof) {
        case RoofStyle::Cone:
            Part(piece.transform(), "Roof", Shapes().cone, roof, {0, size.y, 0},
                 {size.x * 1.25f, size.y * 0.55f, size.z * 1.25f});
            break;
        // The sphere is centred on the top of the piece, so its lower half is hidden inside and
        // the dome rises 0.45 times the width, 3.15 on a tower 7 wide.
        case RoofStyle::Dome:
            Part(piece.transform(), "Roof", Shapes().sphere, roof, {0, size.y, 0},
                 {size.x, size.x * 0.9f, size.z});
            break;
        case RoofStyle::Flat:
            Battlements(piece, size, roof);
            break;
        }
    }

    void Battlements(GameObject& piece, const Vector3& size, const Color& color) {
        // The top is cut into slots about 3 long, at least two, and every second one is filled. A
        // wall 12 long has four slots of 3, with merlons at z = -4.5 and 1.5.
        const int count = std::max(2, static_cast<int>(size.z / 3.0f));
        for (int i = 0; i < count; i += 2) {
            const float z =
                -size.z * 0.5f + (static_cast<float>(i) + 0.5f) * size.z / static_cast<float>(count);
            // Slightly wider than the wall, so the merlon's sides do not lie in the same plane as
            // the wall's faces.
            Part(piece.transform(), "Merlon", Shapes().box, color, {0, size.y + 0.9f, z},
                 {size.x * 1.02f, 1.8f, size.z / static_cast<float>(count)});
        }
    }

    void Torch(GameObject& piece, const Vector3& size, float z) {
        GameObject* torch = GameObject::Create("Torch", &piece.transform());
        // Hangs on the face towards the battlefield, 0.6 clear of it: 2.6 from the middle of a
        // wall 4 thick.
        torch->transform().set_localPosition({size.x * 0.5f * inward + 0.6f * inward, size.y * 0.6f, z});
        Part(torch->transform(), "Pole", Shapes().cylinder, Color::Hex(0x4a3320), {0, 0, 0},
             {0.35f, 2.0f, 0.35f});
        Part(torch->transform(), "Flame", Shapes().sphere, Color::Hex(0xffa020), {0, 1.3f, 0},
             {0.9f, 1.3f, 0.9f}, {0, 0, 0}, false);
        auto* light = torch->AddComponent<engine::Light>();
        light->type = engine::LightType::Point;
        light->color = Color::Hex(0xffb050);
        light->range = 14.0f;
        torch->AddComponent<FireLightControl>();
    }

    // Works from tower positions to the spans between them, then fills the spans. Gate and walls
    // are created first, towers next and the keep last, and that sequence ends up in
    // CastleDestructionOrder.
    void Build() {
        const float w = data.width;
        const float wall = data.wallHeight;
        const float towerH = data.towerHeight;
        const float lives = data.pieceLives;
        const Color walls = data.wallColor;
        const Color trim = data.trimColor;
        const float thick = 4.0f;

        // The front wall: towers at both ends and between, wall pieces between them, the gate in the middle.
        const int towers = std::max(2, data.towers);
        const float towerSize = 7.0f;
        std::vector<float> towerZ;
        for (int i = 0; i < towers; ++i)
            towerZ.push_back(-w * 0.5f + w * static_cast<float>(i) / static_cast<float>(towers - 1));
        int wallIndex = 0;
        std::vector<GameObject*> wallPieces;
        for (int i = 0; i + 1 < towers; ++i) {
            // A span runs from tower face to tower face, half a tower in from each centre. Towers
            // at -10 and 10 leave -6.5 to 6.5.
            const float z0 = towerZ[static_cast<size_t>(i)] + towerSize * 0.5f;
            const float z1 = towerZ[static_cast<size_t>(i) + 1] - towerSize * 0.5f;
            // Towers that overlap or nearly touch leave no room for a wall between them.
            if (z1 - z0 < 1.0f) continue;
            const bool gateSpan = z0 <= 0.0f && z1 >= 0.0f;
            if (gateSpan) {
                // The gate is centred on z = 0 and what remains on each side becomes wall. In a
                // span from -6.5 to 6.5 the gate takes 9, so `left` and `right` are 2 each,
                // centred at -5.5 and 5.5.
                const float gateW = std::min(9.0f, z1 - z0);
                const float left = -gateW * 0.5f - z0, right = z1 - gateW * 0.5f;
                GameObject* gate = Piece("Castle gate", 0.0f, 0.0f, {thick + 1.0f, wall * 0.8f, gateW},
                                         lives * 1.5f, Shade(trim, 0.7f));
                // The gate is 5 thick, so its face is 2.5 out; the door at 2.6 reaches from 2.45
                // to 2.75 and shows in front of it.
                Part(gate->transform(), "Door", Shapes().box, Color::Hex(0x3b2614),
                     {(thick * 0.5f + 0.6f) * inward, wall * 0.3f, 0}, {0.3f, wall * 0.55f, gateW * 0.7f});
                // A remainder of 1 or less is left open rather than filled with a sliver.
                if (left > 1.0f) {
                    const std::string name = "Wall " + std::to_string(wallIndex++);
                    wallPieces.push_back(
                        Piece(name.c_str(), 0.0f, z0 + left * 0.5f, {thick, wall, left}, lives, walls));
                }
                if (right > 1.0f) {
                    const std::string name = "Wall " + std::to_string(wallIndex++);
                    wallPieces.push_back(
                        Piece(name.c_str(), 0.0f, z1 - right * 0.5f, {thick, wall, right}, lives, walls));
                }
            } else {
                const std::string name = "Wall " + std::to_string(wallIndex++);
                wallPieces.push_back(
                    Piece(name.c_str(), 0.0f, (z0 + z1) * 0.5f, {thick, wall, z1 - z0}, lives, walls));
            }
        }
        for (GameObject* piece : wallPieces) {
            // The collider holds the piece's full size, which differs from wall to wall, so it is
            // read back here instead of being stored a second time. The gate is not in
            // `wallPieces` and gets no merlons.
            const Vector3 size = piece->GetComponent<engine::BoxCollider>()->size();
            Battlements(*piece, size, Shade(walls, 0.9f));
        }
        for (int i = 0; i < towers; ++i) {
            const std::string name = "Tower " + std::to_string(i);
            const Vector3 size{towerSize, towerH, towerSize};
            GameObject* tower = Piece(name.c_str(), 0.0f, towerZ[static_cast<size_t>(i)], size, lives * 1.3f,
                                      Shade(walls, 0.92f));
            Part(tower->transform(), "Band", Shapes().box, trim, {0, towerH * 0.75f, 0},
                 {towerSize * 1.04f, 1.0f, towerSize * 1.04f});
            Roof(*tower, size);
        }

        // The keep behind the wall; an enemy keep is the piece whose fall wins the battle.
        const Vector3 keepSize{14.0f, towerH * 1.35f, 14.0f};
        // The centre is 16 behind the wall line and the keep is 14 deep, so its front face is 9
        // behind the line.
        GameObject* keep = Piece("Keep", -16.0f, 0.0f, keepSize, lives * 3.0f, Shade(walls, 1.05f));
        keep->GetComponent<Castle>()->_victoryOnDestroy = data.enemy;
        Part(keep->transform(), "Window", Shapes().box, Color::Hex(0x1c1a24),
             {(keepSize.x * 0.5f + 0.05f) * inward, keepSize.y * 0.7f, 0}, {0.2f, 3.0f, 2.0f});
        Roof(*keep, keepSize);
        Part(keep->transform(), "Flagpole", Shapes().cylinder, Color::Hex(0x606060),
             {0, keepSize.y + 6.0f, 0}, {0.3f, 8.0f, 0.3f});
        Part(keep->transform(), "Flag", Shapes().box, trim, {0, keepSize.y + 8.5f, 1.6f},
             {0.15f, 2.2f, 3.2f});

        // The emptiness test also protects the remainder and division by `wallPieces.size()`
        // below.
        for (int i = 0; i < data.torches && !wallPieces.empty(); ++i) {
            GameObject* piece = wallPieces[static_cast<size_t>(i) % wallPieces.size()];
            const Vector3 size = piece->GetComponent<engine::BoxCollider>()->size();
            // Torches go round the walls in turn. The first round hangs them at -0.2 of the wall's
            // length and the second at +0.2; with three walls, torches 0 and 3 share the first
            // wall, at z = -2 and 2 if it is 10 long.
            const float offset =
                (static_cast<float>(i / static_cast<int>(wallPieces.size())) - 0.5f) * size.z * 0.4f;
            Torch(*piece, size, offset);
        }
    }
};

GameObject* BuildCastle(const CastleData& data) {
    const std::string name = (data.enemy ? "EnemyCastle" : "PlayerCastle") + std::to_string(data.index);
    GameObject* root = GameObject::Create(name);
    auto* visuals = root->AddComponent<CastleVisuals>();
    const float x = data.enemy ? bf::kEnemyCastleX : bf::kPlayerCastleX;
    // Initialised in member order, so reordering the fields of CastleBuilder would change what
    // these values mean.
    CastleBuilder builder{
        data, root, visuals, data.enemy ? "Enemy Castle" : "Player Castle", x, data.enemy ? -1.0f : 1.0f};
    builder.Build();

    engine::Transform& t = root->transform();
    const float y = bf::kGroundHeight;
    if (data.enemy) {
        auto* anchors = root->AddComponent<EnemyCastleVisuals>();
        // The defence positions are fixed battlefield coordinates, unlike the gate markers, which
        // stand 8 in front of the castle's wall line. The anchors point at children of this castle
        // and are valid only as long as it exists.
        anchors->DefensePosOpponent =
            &Marker(t, "DefensePosOpponent", {110.0f, y, 0.0f}, -90.0f)->transform();
        anchors->GatePosEnemy = &Marker(t, "GatePosEnemy", {x - 8.0f, y, 0.0f}, -90.0f)->transform();
        anchors->CameraMaxX = &Marker(t, "CameraMaxX", {bf::kCameraMaxX, y, 0.0f})->transform();
        // Same spot as GatePosEnemy, but found by its tag instead of through the visuals
        // component.
        Marker(t, "Enemy spawn position", {x - 8.0f, y, 0.0f}, -90.0f)->set_tag("Enemy spawn position");
    } else {
        auto* anchors = root->AddComponent<PlayerCastleVisuals>();
        anchors->DefensePosPlayer = &Marker(t, "DefensePosPlayer", {-110.0f, y, 0.0f}, 90.0f)->transform();
        anchors->GatePosPlayer = &Marker(t, "GatePosPlayer", {x + 8.0f, y, 0.0f}, 90.0f)->transform();
        anchors->CameraMinX = &Marker(t, "CameraMinX", {bf::kCameraMinX, y, 0.0f})->transform();
    }
    return root;
}

// ---- backgrounds ----

void Tree(engine::Transform& parent, TreeStyle style, const Color& color, const Vector3& at, float scale,
          std::minstd_rand& random) {
    // Part positions are local to the tree, with its base at the origin, so `scale` grows it
    // upwards from the ground.
    GameObject* tree = GameObject::Create("Tree", &parent);
    tree->transform().set_position(at);
    tree->transform().set_localScale({scale, scale, scale});
    engine::Transform& t = tree->transform();
    const Color bark = Color::Hex(0x5a3d22);
    switch (style) {
    case TreeStyle::Pine:
        Part(t, "Trunk", Shapes().cylinder, bark, {0, 1.5f, 0}, {0.8f, 3.0f, 0.8f});
        Part(t, "Crown", Shapes().cone, color, {0, 2.5f, 0}, {5.0f, 9.0f, 5.0f});
        break;
    case TreeStyle::Round:
        Part(t, "Trunk", Shapes().cylinder, bark, {0, 2.0f, 0}, {0.9f, 4.0f, 0.9f});
        Part(t, "Crown", Shapes().sphere, color, {0, 6.0f, 0}, {6.0f, 5.5f, 6.0f});
        break;
    case TreeStyle::Cactus:
        Part(t, "Stem", Shapes().cylinder, color, {0, 3.0f, 0}, {1.4f, 6.0f, 1.4f});
        Part(t, "Arm", Shapes().cylinder, color, {1.3f, 3.5f, 0}, {0.8f, 2.6f, 0.8f}, {0, 0, -35.0f});
        Part(t, "Arm", Shapes().cylinder, color, {-1.2f, 2.6f, 0}, {0.8f, 2.0f, 0.8f}, {0, 0, 40.0f});
        break;
    case TreeStyle::Crystal:
        Part(t, "Crystal", Shapes().cone, color, {0, 0, 0}, {2.5f, 8.0f, 2.5f});
        Part(t, "Crystal", Shapes().cone, Shade(color, 1.2f), {1.2f, 0, 0.6f}, {1.5f, 5.0f, 1.5f},
             {0, 0, -15.0f});
        break;
    case TreeStyle::Dead: {
        Part(t, "Trunk", Shapes().cylinder, color, {0, 3.0f, 0}, {0.7f, 6.0f, 0.7f});
        // Only this style draws from the shared generator; the others leave the sequence
        // untouched. Extra draws here shift the placement of whatever is generated afterwards.
        std::uniform_real_distribution<float> tilt(25.0f, 55.0f);
        Part(t, "Branch", Shapes().cylinder, color, {0.8f, 5.0f, 0}, {0.4f, 3.0f, 0.4f},
             {0, 0, -tilt(random)});
        Part(t, "Branch", Shapes().cylinder, color, {-0.7f, 4.2f, 0}, {0.4f, 2.4f, 0.4f},
             {0, 0, tilt(random)});
        break;
    }
    }
}

GameObject* BuildBackground(const BackgroundData& data) {
    GameObject* root = GameObject::Create("Background" + std::to_string(data.index));
    engine::Transform& t = root->transform();
    const float y = bf::kGroundHeight;
    const float length = bf::kHalfLength * 2.0f, depth = bf::kHalfDepth * 2.0f;

    // In a battle scene with biome scenery the biome gives the colours, the land, the sky and the props; the
    // location keeps the layout of its hills and rocks.
    const BiomeCatalog* biomes = SceneryCatalog();
    // Needs both a biome catalog and a TerrainVisuals in the scene. `biomes` may be null
    // otherwise, so every use of it below is guarded by this flag.
    const bool biomeLook = biomes && engine::FindObjectOfType<TerrainVisuals>() != nullptr;
    // Read at build time, so the biome has to be chosen before the background is created.
    const TerrainBiome biome = GameModel::Biome;
    const Color groundColor = biomeLook ? biomes->style(biome).field : data.groundColor;
    const Color hillColor = biomeLook ? biomes->look(biome).hillColor : data.hillColor;
    const Color rockColor = biomeLook ? biomes->look(biome).obstacleColor : data.rockColor;

    GameObject* ground = GameObject::Create("Battle ground", &t);
    ground->set_tag("Battle ground");
    const Vector3 groundSize{length, 2.0f, depth};
    // The box is 2 thick and centred 1 below, which puts its top exactly at the ground height.
    // Navigation, collider and visible surface use the same box and so agree.
    const Vector3 groundCentre{0.0f, y - 1.0f, 0.0f};
    engine::NavMeshGround::AddBox(*ground, groundSize, groundCentre);
    ground->AddComponent<engine::BoxCollider>(groundCentre, groundSize);
    Part(ground->transform(), "Surface", Shapes().box, groundColor, groundCentre, groundSize);
    // Without a biome, the plain land slab lies 0.05 below the field's surface, so the two do not
    // flicker where they overlap.
    if (biomeLook) {
        DressBattlefield(t, biome);
    } else {
        // The land around the field, for looks only.
        Part(t, "Land", Shapes().box, Shade(data.groundColor, 0.85f), {0.0f, y - 1.05f, 150.0f},
             {1400.0f, 2.0f, 600.0f});
        // Stands behind the farthest hill: a centre at z = 380 plus a half depth of 0.7 x 110 = 77
        // reaches 457.
        Part(t, "Sky", Shapes().quad, data.skyColor, {0.0f, 150.0f, 480.0f}, {2400.0f, 700.0f, 1.0f},
             {0, 0, 0}, false);
    }

    // A fixed seed per location repeats the same layout on each build. Adding or removing a draw
    // changes everything placed after it.
    std::minstd_rand random(data.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(random); };

    for (int i = 0; i < data.hillCount; ++i) {
        const float radius = range(40.0f, 110.0f);
        const float height = data.hillHeight * range(0.6f, 1.4f);
        // Spheres centred at ground level, so the lower half is buried and `height` is what shows.
        // A hill height of 20 gives hills 12 to 28 high.
        Part(t, "Hill", Shapes().sphere, Shade(hillColor, range(0.85f, 1.1f)),
             {range(-500.0f, 500.0f), y, range(180.0f, 380.0f)},
             {radius * 2.0f, height * 2.0f, radius * 1.4f});
    }
    // The biome's props stand where the location's trees would.
    for (int i = 0; i < (biomeLook ? 0 : data.treeCount); ++i) {
        // Every third tree, starting with the first, stands between the field's edge and z = 75;
        // the others stand farther back.
        const bool far = i % 3 != 0;
        const Vector3 at{range(-260.0f, 260.0f), y,
                         far ? range(75.0f, 170.0f) : range(bf::kHalfDepth + 4.0f, 75.0f)};
        Tree(t, data.trees, Shade(data.treeColor, range(0.85f, 1.15f)), at, range(0.8f, 1.6f), random);
    }
    // Rocks on the field's flanks: the units walk round them.
    for (int i = 0; i < data.rockCount; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        // Rocks alternate between the two flanks, with centres at least 24 from the middle line.
        // With the largest radius of 5, the lane within 19 of it stays free of obstacles.
        const Vector3 at{range(-95.0f, 95.0f), y, side * range(24.0f, bf::kHalfDepth - 6.0f)};
        const float r = range(2.0f, 5.0f);
        GameObject* rock = GameObject::Create("Rock", &t);
        rock->transform().set_position(at);
        rock->transform().set_eulerAngles({0.0f, range(0.0f, 360.0f), 0.0f});
        // The stone reaches from 0.4 r below the ground to 1.1 r above it, so it looks embedded
        // rather than resting on a point.
        Part(rock->transform(), "Stone", Shapes().sphere, Shade(rockColor, range(0.85f, 1.1f)),
             {0, r * 0.35f, 0}, {r * 2.2f, r * 1.5f, r * 1.8f});
        engine::NavMeshObstacle::AddCylinder(*rock, r, r * 1.5f, {0, r * 0.75f, 0});
        rock->AddComponent<engine::BoxCollider>(Vector3{0, r * 0.6f, 0},
                                                Vector3{r * 2.0f, r * 1.2f, r * 1.6f});
    }
    return root;
}

// ---- enemy armies ----

GameObject* BuildArmy(const ArmyData& data) {
    GameObject* root = GameObject::Create("EnemyArmyLevel" + std::to_string(data.number));
    // Runs on across the squads, so point names stay unique within the army.
    int index = 0;
    for (const ArmySquad& squad : data.squads)
        for (int i = 0; i < squad.count; ++i) {
            const std::string name = "EnemySpawnPoint (" + std::to_string(index++) + ")";
            GameObject* go = GameObject::Create(name, &root->transform());
            // Members of a squad line up along z, 4 apart from the squad's own position: three
            // from z = -4 stand at -4, 0 and 4. A count of zero adds no points.
            go->transform().set_position(
                {squad.x, bf::kGroundHeight, squad.z + 4.0f * static_cast<float>(i)});
            // Facing the player's castle.
            go->transform().set_eulerAngles({0.0f, -90.0f, 0.0f});
            go->AddComponent<EnemySpawnPoint>()->_unitType = squad.type;
        }
    return root;
}

} // namespace

// Returns false after logging the errors, and in that case registers nothing, not even the
// explosion.
bool RegisterBattlefieldContent(const std::filesystem::path& dataDir) {
    const std::filesystem::path dir = DataDir(dataDir);
    std::vector<std::string> errors;
    std::optional<BattlefieldCatalog> loaded = LoadBattlefieldData(dir, errors);
    if (!loaded) {
        LogErrors(errors);
        return false;
    }
    // Each callback copies this pointer, which keeps the catalog alive after this function
    // returns. The entry references they also capture point into that catalog, so dropping the
    // `catalog` capture would leave them dangling.
    auto catalog = std::make_shared<const BattlefieldCatalog>(std::move(*loaded));
    for (const auto& [index, castle] : catalog->playerCastles)
        engine::Resources::Register("PlayerCastles/PlayerCastle" + std::to_string(index),
                                    [catalog, &castle = castle] { return BuildCastle(castle); });
    for (const auto& [index, castle] : catalog->enemyCastles)
        engine::Resources::Register("EnemyCastles/EnemyCastle" + std::to_string(index),
                                    [catalog, &castle = castle] { return BuildCastle(castle); });
    for (const auto& [index, background] : catalog->backgrounds)
        engine::Resources::Register(
            "Backgrounds/Background" + std::to_string(index),
            [catalog, &background = background] { return BuildBackground(background); });
    for (const auto& [number, army] : catalog->armies)
        engine::Resources::Register("EnemyArmies/EnemyArmyLevel" + std::to_string(number),
                                    [catalog, &army = army] { return BuildArmy(army); });
    engine::Resources::Register("Game/Explosion", BuildExplosion);
    return true;
}

// Returns the rig, not the camera. MoveCamera is given the rig's transform as its root, while the
// camera keeps its own offset and tilt as a child.
GameObject* BuildBattleCamera() {
    GameObject* rig = GameObject::Create("Camera Rig");
    rig->transform().set_position({0.0f, bf::kGroundHeight + 27.2f, 0.0f});
    GameObject* go = GameObject::Create("Main Camera", &rig->transform());
    go->set_tag("MainCamera");
    // Relative to the rig, so the camera starts 25 above the ground. Tilted down about 36 degrees
    // from z = -42.4, the middle of its view meets the ground near z = -8.
    go->transform().set_localPosition({-112.2f, -2.2f, -42.4f});
    go->transform().set_localEulerAngles({36.139f, 0.0f, 0.0f});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 1500.0f;
    go->AddComponent<engine::AudioListener>();
    go->AddComponent<CameraAspect>();
    auto* inertia = go->AddComponent<Inertia>();
    auto* move = go->AddComponent<MoveCamera>();
    move->inertia = inertia;
    move->_root = &rig->transform();
    return rig;
}

} // namespace pinfolk
