/*
 * Builds the template objects for projectiles and battle effects in code and registers their
 * builders under resource paths. RegisterProjectileTemplates has to run before anything loads
 * those paths. The builders assemble a root object from shared meshes and cached paints, adding
 * the behaviour that drives it. One-off effects use Burst together with a DestroyAfterTime that
 * outlasts their particles, while the energy ball and rocket carry continuous emitters.
 */
#include "content/ProjectileTemplates.h"

#include <memory>
#include <string>

#include "battle/Arrow.h"
#include "battle/DestroyAfterTime.h"
#include "battle/EnergyBall.h"
#include "battle/FPSRocket.h"
#include "content/Primitives.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace pinfolk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The archer's launch force gives every shot the same flight time for a given mass; these masses make the
// arc land at the distance the unit stands off from its target (14 for the archer, 18 for the rifleman).
constexpr float kArrowMass = 0.87f;
constexpr float kBulletMass = 0.98f;

// The mesh is made on the first call and then kept, so every box part refers to the same one. Ball
// works the same way.
const std::shared_ptr<engine::Mesh>& Box() {
    static const std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Box();
    return mesh;
}

const std::shared_ptr<engine::Mesh>& Ball() {
    static const std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Sphere(0.5f, 10, 7);
    return mesh;
}

// Shared by every instance of a template: a battle creates thousands of arrows.
using primitives::Paint;

// Unlike the function of the same name in primitives, this one takes a ready material and applies
// no rotation.
GameObject* Part(GameObject& parent, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
                 const std::shared_ptr<engine::Material>& material, const Vector3& at, const Vector3& size) {
    GameObject* part = GameObject::Create(name, &parent.transform());
    part->transform().set_localPosition(at);
    part->transform().set_localScale(size);
    part->AddComponent<engine::MeshFilter>(mesh);
    part->AddComponent<engine::MeshRenderer>(material);
    return part;
}

// Everything is emitted in one burst at time zero: the steady rate is zero and looping is off.
// Lifetime, speed and size vary from a fraction of the given value up to that value, so `lifetime`
// is the longest a particle lasts. Callers rely on this when they choose their destroy time.
engine::ParticleSystem* Burst(GameObject& holder, const Color& a, const Color& b, int count, float size,
                              float speed, float lifetime) {
    auto* particles = holder.AddComponent<engine::ParticleSystem>();
    particles->duration = lifetime;
    particles->looping = false;
    particles->startLifetime = {0.5f * lifetime, lifetime};
    particles->startSpeed = {0.4f * speed, speed};
    particles->startSize = {0.5f * size, size};
    particles->startColor = a;
    particles->randomStartColor = true;
    particles->startColor2 = b;
    particles->shape = engine::ParticleSystemShape::Sphere;
    particles->shapeRadius = 0.5f * size;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, count, 1, 0.01f}};
    // The cap equals the burst size, so raising one without the other would cut the burst short.
    particles->maxParticles = count;
    particles->fadeOut = true;
    particles->simulationSpace = engine::ParticleSystemSimulationSpace::World;
    return particles;
}

// A shot the archer throws, nose forward along z. It flies by itself (no body): a battle throws
// thousands.
GameObject* Shot(const char* name, float mass, const Color& shaft, const Color& tip, const Vector3& size) {
    auto* root = GameObject::Create(name);
    auto* arrow = root->AddComponent<Arrow>();
    arrow->mass = mass;
    // The stretched box is a child, which leaves the root unscaled and gives Arrow a separate
    // transform for the visible part.
    auto* looks = Part(*root, "Looks", Box(), Paint(shaft), {0, 0, 0}, size);
    // The tip inherits the shaft's scale, so its length is divided by `size.z` to cancel it and
    // come out at 0.15 for both arrow and bullet. Its width is not cancelled: 1.8 times the
    // arrow's 0.06 gives 0.108.
    Part(*looks, "Tip", Box(), Paint(tip), {0, 0, 0.5f}, {1.8f, 1.8f, 0.15f / size.z});
    arrow->_visual = &looks->transform();
    return root;
}

GameObject* BuildArrow() {
    return Shot("Arrow", kArrowMass, Color::Hex(0x8b5a2b), Color::Hex(0x9a9a9a), {0.06f, 0.06f, 1.1f});
}

GameObject* BuildBullet() {
    return Shot("Bullet", kBulletMass, Color::Hex(0xffe28a), Color::Hex(0xffb020), {0.07f, 0.07f, 0.6f});
}

GameObject* BuildEnergyBall() {
    auto* root = GameObject::Create("EnergyBall");
    root->AddComponent<EnergyBall>();
    // The core is painted unlit, so scene lighting does not darken it.
    Part(*root, "Core", Ball(), Paint(Color::Hex(0x9fe8ff), false), {0, 0, 0}, {0.6f, 0.6f, 0.6f});
    // On a child, so that it can fade out on its own when the ball fizzles.
    auto* glow = GameObject::Create("Glow", &root->transform());
    auto* particles = glow->AddComponent<engine::ParticleSystem>();
    particles->startLifetime = {0.2f, 0.4f};
    particles->startSpeed = {0.2f, 0.8f};
    particles->startSize = {0.3f, 0.6f};
    particles->startColor = Color::Hex(0x5ad2ff, 0.8f);
    // At 30 particles a second living at most 0.4 seconds, about 12 exist at once, which stays
    // under the cap of 20.
    particles->emission.rateOverTime = 30.0f;
    particles->maxParticles = 20;
    particles->fadeOut = true;
    particles->simulationSpace = engine::ParticleSystemSimulationSpace::World;
    return root;
}

GameObject* BuildExplosion2() {
    auto* root = GameObject::Create("Explosion 2");
    Burst(*root, Color::Hex(0xffd24a), Color::Hex(0xe0441c), 60, 4.0f, 14.0f, 1.0f);
    auto* smoke = GameObject::Create("Smoke", &root->transform());
    Burst(*smoke, Color::Hex(0x4a4440, 0.8f), Color::Hex(0x8a8580, 0.6f), 30, 5.0f, 5.0f, 2.2f);
    // The smoke lasts longest, up to 2.2 seconds, so 3 seconds lets it finish before the root and
    // its child are removed. Lengthening either burst may mean raising this too.
    root->AddComponent<DestroyAfterTime>()->TimerMax = 3.0f;
    return root;
}

GameObject* BuildRocket() {
    auto* root = GameObject::Create("Rocket");
    root->AddComponent<FPSRocket>();
    Part(*root, "Body", Box(), Paint(Color::Hex(0x56604a)), {0, 0, 0}, {0.25f, 0.25f, 1.2f});
    Part(*root, "Nose", Box(), Paint(Color::Hex(0xb03a2e)), {0, 0, 0.65f}, {0.18f, 0.18f, 0.2f});
    auto* trail = GameObject::Create("Trail", &root->transform());
    // Forward is along positive z, with the nose at 0.65, so a negative offset puts the smoke at
    // the tail.
    trail->transform().set_localPosition({0, 0, -0.7f});
    auto* particles = trail->AddComponent<engine::ParticleSystem>();
    particles->startLifetime = {0.4f, 0.8f};
    particles->startSpeed = {0.2f, 1.0f};
    particles->startSize = {0.4f, 0.9f};
    particles->startColor = Color::Hex(0xd0d0d0, 0.7f);
    // 40 particles a second for at most 0.8 seconds is about 32 alive, below the cap of 40.
    particles->emission.rateOverTime = 40.0f;
    particles->maxParticles = 40;
    particles->fadeOut = true;
    particles->endSizeMultiplier = 2.5f;
    // In world space the smoke stays where it was emitted as the rocket flies on; in local space
    // it would travel along with it.
    particles->simulationSpace = engine::ParticleSystemSimulationSpace::World;
    return root;
}

// One size value scales both the particles and their speed, so the two variants keep the same
// proportions: size 3 gives speeds up to 6, size 1 up to 2. Both last at most 1.2 seconds, inside
// the 2 second timer.
GameObject* BuildHealing(const char* name, float size) {
    auto* root = GameObject::Create(name);
    Burst(*root, Color::Hex(0x7dff8a, 0.9f), Color::Hex(0xe8ffb0, 0.9f), 40, size, 2.0f * size, 1.2f);
    root->AddComponent<DestroyAfterTime>()->TimerMax = 2.0f;
    return root;
}

GameObject* BuildGroundRockHit() {
    auto* root = GameObject::Create("GroundRockHit");
    // Burst returns its particle system so that a caller can adjust it, here with gravity to pull
    // the debris down.
    Burst(*root, Color::Hex(0x8a7a60), Color::Hex(0x5a5040), 25, 0.4f, 5.0f, 0.8f)->gravityModifier = 1.5f;
    root->AddComponent<DestroyAfterTime>()->TimerMax = 1.5f;
    return root;
}

} // namespace

// What is registered is a set of functions, not finished objects. The two healing entries are
// wrapped in lambdas because their builder takes a name and a size, while a registered builder
// takes no arguments.
void RegisterProjectileTemplates() {
    namespace p = projectile_paths;
    engine::Resources::Register(std::string(p::kArrow), BuildArrow);
    engine::Resources::Register(std::string(p::kBullet), BuildBullet);
    engine::Resources::Register(std::string(p::kEnergyBall), BuildEnergyBall);
    engine::Resources::Register(std::string(p::kExplosion2), BuildExplosion2);
    engine::Resources::Register(std::string(p::kRocket), BuildRocket);
    engine::Resources::Register(std::string(p::kHealingBuff),
                                [] { return BuildHealing("HealingBuff", 3.0f); });
    engine::Resources::Register(std::string(p::kHealingBuffSmall),
                                [] { return BuildHealing("HealingBuffSmall", 1.0f); });
    engine::Resources::Register(std::string(p::kGroundRockHit), BuildGroundRockHit);
}

} // namespace pinfolk
