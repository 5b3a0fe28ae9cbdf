/*
 * Turns the unit catalogue into builders that the resource system runs by path, and builds whole
 * units, fallen bodies and blood bursts from them. RegisterUnitContent loads the data and hands it
 * to Register, which keeps its own copy and registers one builder per entry; Build then assembles
 * a unit from that entry. The catalogue, the per-kind animation and material cache, and the count
 * of built units are function-local statics shared by all of this. Within Build the order matters,
 * because later steps read components and fields that earlier ones set.
 */
#include "content/UnitTemplates.h"

#include <map>
#include <memory>

#include "battle/Archer.h"
#include "battle/Character.h"
#include "battle/CharacterAAA.h"
#include "battle/DestroyAfterTime.h"
#include "battle/EnergyBall.h"
#include "battle/GoldResource.h"
#include "battle/SoundsGroup.h"
#include "battle/UnitAbilities.h"
#include "battle/UnitColors.h"
#include "battle/UnitNames.h"
#include "content/DataFile.h"
#include "content/GameSoundsTemplate.h"
#include "content/GoldTemplate.h"
#include "content/ProjectileTemplates.h"
#include "content/SoundBank.h"
#include "content/UnitFigure.h"
#include "content/UnitLook.h"
#include "content/UnitParts.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace pinfolk {

namespace {

// Register and the lookups in Build join this prefix to a unit's name, so both sides have to use
// the same constant.
constexpr std::string_view kUnitsPrefix = "Units/";
constexpr std::string_view kBloodPath = "Game/BloodRedDarker";
constexpr std::string_view kRagdollsPrefix = "Ragdolls/";
constexpr const char* kDeathClip = "Death";
// Seconds a fallen body stays on the field.
constexpr float kRagdollSeconds = 8.0f;
// Names the clip, the state and the Bool of a wizard's spawning alike, as AddWhileSetTransitions
// requires.
constexpr const char* kSpawningParameter = "Spawning";

// A static inside a function is created on first use, so it is ready however early another static
// asks for it.
UnitCatalog& TheCatalog() {
    static UnitCatalog catalog;
    return catalog;
}

uint64_t& BuiltCounter() {
    static uint64_t count = 0;
    return count;
}

// Built once per kind at registration and shared by every unit of that kind.
struct SharedKind {
    std::shared_ptr<const engine::AnimatorController> controller;
    std::vector<engine::AnimationClipPtr> clips;
    std::shared_ptr<engine::Material> enemyMaterial;
};

// Keyed by unit name. A std::map keeps its elements in place when others are added, so a reference
// to one entry stays valid while more kinds are made.
std::map<std::string, SharedKind, std::less<>>& Kinds() {
    static std::map<std::string, SharedKind, std::less<>> kinds;
    return kinds;
}

engine::AnimationClipPtr MakeClip(const UnitClipData& clip) {
    return engine::MakeClip(clip.name, clip.length,
                            clip.loop ? engine::WrapMode::Loop : engine::WrapMode::Once, clip.events);
}

// The attacking parameters: ATTACKING, or each alternative name when there are some.
std::vector<std::string> AttackParameters(const UnitData& unit) {
    // With no alternatives and ATTACKING "Attack" the result is {"Attack"}. With alternatives
    // {"Slash", "Stab"} only those two are returned, and ATTACKING gets no state unless it is
    // listed too.
    if (unit.attackingAnimNames.empty()) return {unit.ATTACKING};
    return unit.attackingAnimNames;
}

// Converts the clips first, because the states look them up by name. A unit with legacy animation
// gets only clips and the enemy material, and its controller stays null.
SharedKind MakeKind(const UnitData& unit) {
    SharedKind kind;
    for (const UnitClipData& clip : unit.clips)
        kind.clips.push_back(MakeClip(clip));
    // Returns the first clip of that name, or null when the unit has none. It captures `kind` by
    // reference, so it sees the clips made just above.
    auto clipNamed = [&](std::string_view name) -> engine::AnimationClipPtr {
        for (const auto& clip : kind.clips)
            if (clip->name() == name) return clip;
        return nullptr;
    };
    if (!unit.legacyAnimation) {
        auto controller = std::make_shared<engine::AnimatorController>(unit.name);
        controller->AddState(unit.IDLE, clipNamed(unit.IDLE));
        controller->AddState(unit.RUNNING, clipNamed(unit.RUNNING));
        const std::vector<std::string> attacks = AttackParameters(unit);
        for (const std::string& attack : attacks) {
            // Skips names that are already states, so an alternative listed twice, or one equal to
            // the idle or running name, adds no second state. An alternative without a clip of its
            // own borrows the ATTACKING clip: with "Slash" and "Stab" but no "Stab" clip, the
            // state Stab still plays the ordinary attack.
            if (controller->FindState(attack) < 0)
                controller->AddState(attack,
                                     clipNamed(attack) ? clipNamed(attack) : clipNamed(unit.ATTACKING));
            if (controller->FindParameter(attack) < 0)
                controller->AddParameter(attack, engine::AnimatorParameterType::Bool);
        }
        // Runs after the loop above so that the state and Bool of every attack exist before
        // transitions name them. When an attack's Bool clears, the unit goes back to running, not
        // to idle.
        for (const std::string& attack : attacks)
            AddWhileSetTransitions(*controller, attack, unit.RUNNING);
        if (unit.wizard) {
            controller->AddState(kSpawningParameter, clipNamed(kSpawningParameter));
            controller->AddParameter(kSpawningParameter, engine::AnimatorParameterType::Bool);
            // Unlike an attack, spawning ends in idle.
            AddWhileSetTransitions(*controller, kSpawningParameter, unit.IDLE);
        }
        controller->SetDefaultState(unit.IDLE);
        kind.controller = std::move(controller);
    }
    // A look that does not use the army colour keeps its own body colour on the enemy side too.
    engine::Color enemy = unit.look.bodyColor;
    if (unit.look.useArmyColour) enemy = engine::Color::Hex(0x8b1a1a);
    kind.enemyMaterial = engine::Material::Create(enemy);
    kind.enemyMaterial->name = unit.name + " (enemy)";
    return kind;
}

engine::ParticleSystem* AddDust(engine::GameObject& root, const UnitData& unit) {
    auto* dust = engine::GameObject::Create("dust", &root.transform());
    // Sits one radius behind the unit, just above the ground, so wider units raise dust further
    // back.
    dust->transform().set_localPosition({0.0f, 0.1f, -unit.radius});
    auto* particles = dust->AddComponent<engine::ParticleSystem>();
    particles->startLifetime = {0.4f, 0.8f};
    particles->startSpeed = {0.3f, 0.8f};
    // Grows with the figure: girth 2 gives puffs of 0.6 to 1.2.
    particles->startSize = {0.3f * unit.look.girth, 0.6f * unit.look.girth};
    particles->startColor = engine::Color(0.55f, 0.47f, 0.36f, 0.6f);
    particles->emission.rateOverTime = 12.0f;
    particles->shapeAngle = 60.0f;
    particles->shapeRadius = unit.radius;
    particles->fadeOut = true;
    particles->endSizeMultiplier = 2.0f;
    // Never reached at this rate: 12 a second living at most 0.8 seconds keeps about 10 alive.
    particles->maxParticles = 30;
    // Simulated in world space, so puffs stay where they were raised while the unit runs on.
    particles->simulationSpace = engine::ParticleSystemSimulationSpace::World;
    return particles;
}

// Creates the emitter in front of the figure and tunes it by kind. For girth 1 and height 2 it
// sits at (0.3, 1.2, 0.8).
engine::ParticleSystem* AddAttackParticles(engine::GameObject& root, const UnitData& unit) {
    auto* effect = engine::GameObject::Create("AttackParticles", &root.transform());
    effect->transform().set_localPosition({0.3f * unit.look.girth, 0.6f * unit.look.height, 0.8f});
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    // Together with playOnAwake off, this keeps the effect silent on a fresh unit. The rates set
    // below take effect only once emission is enabled.
    particles->emission.enabled = false;
    // Leaves room for the densest kind: the flame emits 50 a second for at most 0.5 seconds, about
    // 25 at once.
    particles->maxParticles = 60;
    switch (unit.attackParticles) {
    case AttackParticles::Muzzle:
        particles->startColor = engine::Color(1.0f, 0.85f, 0.4f, 1.0f);
        particles->startLifetime = {0.05f, 0.1f};
        particles->startSpeed = {6.0f, 10.0f};
        particles->startSize = {0.15f, 0.3f};
        particles->shapeAngle = 5.0f;
        particles->emission.rateOverTime = 40.0f;
        break;
    case AttackParticles::Sparks:
        particles->startColor = engine::Color(1.0f, 1.0f, 0.7f, 1.0f);
        particles->startLifetime = {0.1f, 0.3f};
        particles->startSpeed = {2.0f, 5.0f};
        particles->startSize = {0.05f, 0.12f};
        particles->gravityModifier = 1.0f;
        particles->emission.rateOverTime = 30.0f;
        break;
    case AttackParticles::Flame:
        particles->startColor = engine::Color(1.0f, 0.5f, 0.1f, 0.9f);
        particles->randomStartColor = true;
        particles->startColor2 = engine::Color(1.0f, 0.9f, 0.2f, 0.9f);
        particles->startLifetime = {0.3f, 0.5f};
        // Speed times lifetime sets the reach: the flame gets at most 12 × 0.5 = 6 units far, the
        // muzzle flash only 10 × 0.1 = 1.
        particles->startSpeed = {8.0f, 12.0f};
        particles->startSize = {0.3f, 0.6f};
        particles->endSizeMultiplier = 3.0f;
        particles->fadeOut = true;
        particles->shapeAngle = 12.0f;
        particles->emission.rateOverTime = 50.0f;
        break;
    case AttackParticles::Zap:
        particles->startColor = engine::Color(0.4f, 0.9f, 1.0f, 1.0f);
        particles->startLifetime = {0.1f, 0.2f};
        particles->startSpeed = {10.0f, 14.0f};
        particles->startSize = {0.1f, 0.2f};
        particles->shapeAngle = 3.0f;
        particles->emission.rateOverTime = 25.0f;
        break;
    // Build does not call this function for None, so such an emitter is not made there.
    case AttackParticles::None:
        break;
    }
    return particles;
}

// The bucket on a miner's back: a dark pail whose gold rises and grows as it fills.
ResourceBucketVisuals* AddBucket(engine::GameObject& root, const UnitData& unit) {
    const float h = unit.look.height;
    auto* pail = engine::GameObject::Create("Bucket", &root.transform());
    pail->transform().set_localPosition({0.0f, 0.55f * h, -0.22f * unit.look.girth});
    // The fill is a child and inherits this scale, so its positions and sizes below are in the
    // pail's space: a height of 0.5 there is 0.15 outside.
    pail->transform().set_localScale({0.3f, 0.3f, 0.3f});
    pail->AddComponent<engine::MeshFilter>(engine::Mesh::Box());
    pail->AddComponent<engine::MeshRenderer>(engine::Material::Create(engine::Color::Hex(0x4a3520)));
    auto* fill = engine::GameObject::Create("Fill", &pail->transform());
    fill->AddComponent<engine::MeshFilter>(engine::Mesh::Box());
    fill->AddComponent<engine::MeshRenderer>(engine::Material::Create(engine::Color::Hex(0xf2c230)));
    auto* bucket = pail->AddComponent<ResourceBucketVisuals>();
    bucket->_fill = &fill->transform();
    bucket->_posEmpty = {0.0f, -0.45f, 0.0f};
    bucket->_posFull = {0.0f, 0.35f, 0.0f};
    bucket->_scaleEmpty = {0.9f, 0.05f, 0.9f};
    // Pail and gold use the same box, so a width above 1 makes full gold stick out past the pail's
    // sides, while the empty width of 0.9 keeps it inside them.
    bucket->_scaleFull = {1.05f, 0.5f, 1.05f};
    return bucket;
}

// A unit with a death clip leaves its own corpse instead.
bool LeavesRagdoll(const UnitData& unit) {
    // Both conditions are needed: the entry has to ask for a ragdoll and must not name a death
    // clip.
    return unit.ragdoll && unit.DEATH.empty();
}

// The body a fallen unit leaves: its figure playing the fall once and lying, coloured by its army.
engine::GameObject* BuildRagdoll(const UnitData& unit) {
    auto* root = engine::GameObject::Create(unit.name + " (fallen)");
    // The look has to be on the object before AttachUnitFigure, which yields no figure without
    // one. There is no Character here, so the army is known through UnitColors.
    root->AddComponent<UnitLook>()->figure = unit.look;
    root->AddComponent<UnitColors>();
    // ClampForever holds the last pose when the clip ends. The fall takes 0.9 seconds, so the body
    // lies still for about 7 of its 8 seconds.
    auto* animation = root->AddComponent<engine::Animation>(std::vector<engine::AnimationClipPtr>{
        engine::MakeClip(kDeathClip, 0.9f, engine::WrapMode::ClampForever)});
    animation->set_playAutomatically(true);
    AttachUnitFigure(*root);
    root->AddComponent<DestroyAfterTime>()->TimerMax = kRagdollSeconds;
    return root;
}

// The shooter, the energy balls and the abilities the entry asks for.
void AddWeapons(engine::GameObject& root, const UnitData& unit, Character& character,
                engine::NavMeshAgent& agent) {
    // Shots and energy balls start from this height: 1.4 for a figure 2 tall, with the energy
    // balls held another 0.4 higher at 1.8.
    const float hand = 0.7f * unit.look.height;
    if (!unit.projectile.empty()) {
        auto* spawner = engine::GameObject::Create("ArrowSpawner", &root.transform());
        spawner->transform().set_localPosition({0.25f * unit.look.girth, hand, 0.6f});
        auto* shooter = root.AddComponent<archer>();
        shooter->arrow = engine::Resources::Load("Game/" + unit.projectile);
        shooter->arrowSpawner = &spawner->transform();
        shooter->_character = &character;
        // Read from the character at this moment, so Build has to fill in the animation and attack
        // particles before it calls AddWeapons. The animation is null for a unit that uses an
        // Animator.
        shooter->_animation = character._animation;
        shooter->_particles = character._particles;
        // Shooter and character point at each other, so a change to one link usually concerns the
        // other.
        character._archer = shooter;
    }
    if (unit.energyBalls) {
        auto* hold = engine::GameObject::Create("EnergyBallSpawn", &root.transform());
        hold->transform().set_localPosition({0.0f, hand + 0.4f, 0.8f});
        hold->AddComponent<ShootEnergyBall>()->_character = &character;
    }
    if (unit.spikes) {
        auto* spikes = engine::GameObject::Create("Spikes", &root.transform());
        spikes->transform().set_localPosition({0.0f, 0.5f * unit.look.height, 0.0f});
        auto* source = spikes->AddComponent<engine::AudioSource>();
        source->set_clip(SoundBank::Get("Spin"));
        source->set_loop(true);
        // The loop starts with the unit but at zero volume, and the spin component below is given
        // the source along with the character.
        source->set_volume(0.0f);
        source->set_playOnAwake(true);
        source->set_spatialBlend(1.0f);
        auto* spin = spikes->AddComponent<SpikesRotateOnAttack>();
        spin->_direction = {0.0f, 720.0f, 0.0f};
        spin->_character = &character;
        spin->_audioSource = source;
    }
    if (unit.bomber) {
        auto* bomb = root.AddComponent<ExplodeNearEnemy>();
        bomb->_character = &character;
        bomb->_explosion = engine::Resources::Load(projectile_paths::kExplosion2);
    }
    // Zero or less means that the unit keeps one radius throughout and needs no such component.
    if (unit.attackRadius > 0.0f) {
        auto* widen = root.AddComponent<SetAgentRadiusOnAttack>();
        widen->_agent = &agent;
        widen->_character = &character;
        // The same value that AddUnitBody gave the agent, so going back to normal restores the
        // radius it started with.
        widen->_radiusNormal = unit.radius;
        widen->_radiusAttack = unit.attackRadius;
    }
}

} // namespace

// Assembles one unit: body, look, animation, character, its data, then weapons and figure. Two
// independent flags pick the variants: legacyAnimation chooses Animation or Animator,
// legacyController chooses CharacterAAA or Character, so all four combinations can occur.
engine::GameObject* UnitTemplates::Build(const UnitData& unit) {
    auto kindIt = Kinds().find(unit.name);
    // The shared part is made when the first unit of a name is built, and later units of that name
    // reuse it. Changing its material or controller therefore affects all of them.
    if (kindIt == Kinds().end()) kindIt = Kinds().emplace(unit.name, MakeKind(unit)).first;
    const SharedKind& kind = kindIt->second;

    auto* root = engine::GameObject::Create(unit.name);
    // Units are the player's until an enemy spawner retags them "Enemy".
    root->set_tag("Knight");
    // Character finds the agent on its own object when it is enabled, so the agent comes first.
    engine::NavMeshAgent* agent = AddUnitBody(*root, unit);

    root->AddComponent<UnitLook>()->figure = unit.look;
    root->AddComponent<UnitColors>();

    AddUnitHealthBar(*root, unit.look.height, HealthBarBacking::Dark);
    // An empty child, found by its name.
    engine::GameObject::Create(std::string(UnitNames::SelectedMarker), &root->transform());
    if (unit.dust) AddDust(*root, unit);

    engine::Animation* legacy = nullptr;
    if (unit.legacyAnimation) {
        legacy = root->AddComponent<engine::Animation>(kind.clips);
        // Nothing plays until something starts a clip, unlike the ragdoll, whose only clip plays
        // by itself.
        legacy->set_playAutomatically(false);
    } else {
        root->AddComponent<engine::Animator>(kind.controller);
    }

    // Either branch ends up in this base pointer, so the fields set further down apply to both
    // kinds of character.
    Character* character = nullptr;
    if (unit.legacyController) {
        auto* legacyUnit = root->AddComponent<CharacterAAA>();
        legacyUnit->castleStoppingDistance = unit.castleStoppingDistance;
        if (unit.useBlood) legacyUnit->dieParticles = engine::Resources::Load(std::string(kBloodPath));
        // Needs the derived class, so a collector with the plain Character gets the mining sounds
        // below but no bucket.
        if (unit.goldCollector) legacyUnit->_resourceBucket = AddBucket(*root, unit);
        character = legacyUnit;
    } else {
        character = root->AddComponent<Character>();
    }
    if (unit.ragdoll)
        character->ragdollTemplate = engine::Resources::Load(std::string(kRagdollsPrefix) + unit.name);
    character->UnitType = unit.type;
    character->lives = unit.lives;
    character->damage = unit.damage;
    character->minAttackDistance = unit.minAttackDistance;
    character->RUNNING = unit.RUNNING;
    character->ATTACKING = unit.ATTACKING;
    character->IDLE = unit.IDLE;
    character->DEATH = unit.DEATH;
    character->_goldCollector = unit.goldCollector;
    character->_useEnemyMaterials = unit.useEnemyMaterials;
    character->_enemyMaterial = kind.enemyMaterial;
    // Null unless the unit uses legacy animation.
    character->_animation = legacy;
    character->_attackingAnimNames = unit.attackingAnimNames;
    character->_unitDamageFactors.keys = unit.damageFactorKeys;
    character->_unitDamageFactors.values = unit.damageFactorValues;
    // Has to come after both lists are filled, since it works on the keys and values as they
    // stand.
    character->_unitDamageFactors.OnAfterDeserialize();
    character->_useBlood = unit.useBlood;
    character->_attackSoundsGroupA = unit.attackSoundsGroupA;
    character->_attackSoundsPitch = unit.attackSoundsPitch;
    character->_particlesDelay = unit.particlesDelay;
    // Has to happen before AddWeapons, which passes these particles on to the shooter.
    if (unit.attackParticles != AttackParticles::None)
        character->_particles.emplace_back(AddAttackParticles(*root, unit));

    if (unit.goldCollector) {
        auto* sounds = engine::GameObject::Create("GoldMiningSounds", &root->transform());
        auto* source = sounds->AddComponent<engine::AudioSource>();
        source->set_playOnAwake(false);
        source->set_spatialBlend(1.0f);
        // The character owns the group, while the audio source in it belongs to the child object
        // of the unit.
        auto group = std::make_shared<SoundsGroup>();
        group->_soundClips = SoundBank::Group("GoldMining");
        group->_audioSource.emplace_back(source);
        character->_goldMiningSounds = std::move(group);
    }

    if (unit.wizard) {
        character->wizard = true;
        character->skeletonAmount = unit.skeletonAmount;
        character->newSkeletonsWaitTime = unit.newSkeletonsWaitTime;
        // Goes through the same paths that Register fills, so `skeleton` has to be the name of a
        // catalogue entry.
        character->skeleton = engine::Resources::Load(std::string(kUnitsPrefix) + unit.skeleton);
        auto* spawnAt = engine::GameObject::Create("SkeletonSpawn", &root->transform());
        // New skeletons appear two units in front of the wizard. The effect is a child of this
        // point and moves with it.
        spawnAt->transform().set_localPosition({0.0f, 0.0f, 2.0f});
        character->_skeletonSpawnPos = &spawnAt->transform();
        auto* effect = engine::GameObject::Create("SpawnEffect", &spawnAt->transform());
        auto* particles = effect->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        particles->startColor = unit.look.accentColor;
        particles->startLifetime = {0.5f, 1.0f};
        particles->startSpeed = {1.0f, 3.0f};
        particles->startSize = {0.2f, 0.4f};
        particles->shape = engine::ParticleSystemShape::Hemisphere;
        particles->emission.rateOverTime = 40.0f;
        particles->fadeOut = true;
        character->spawnEffect = particles;
    }
    // Comes after the character's fields are set, because the weapons copy from them and refer to
    // the agent.
    AddWeapons(*root, unit, *character, *agent);
    // Needs the UnitLook added above; the Character and UnitColors that colour the figure are in
    // place by now as well.
    AttachUnitFigure(*root);
    ++BuiltCounter();
    return root;
}

// Replaces the catalogue and registers a builder for each entry. Nothing is built here; a builder
// runs when the resource system calls it.
void UnitTemplates::Register(const UnitCatalog& catalog) {
    TheCatalog() = catalog;
    // Cached kinds are found by name alone, so without this a unit whose data changed would keep
    // its old clips, controller and enemy material.
    Kinds().clear();
    RegisterProjectileTemplates();
    for (const auto& [name, unit] : TheCatalog().units) {
        // Points into the stored catalogue, not into the argument, which may be a local of the
        // caller, as in RegisterUnitContent. The builders use this pointer later, so the stored
        // entries must not move or vanish while they are registered.
        const UnitData* data = &unit;
        engine::Resources::Register(std::string(kUnitsPrefix) + name, [data] { return Build(*data); });
        // Units with a death clip get no body builder, even when their entry sets `ragdoll`.
        if (LeavesRagdoll(unit))
            engine::Resources::Register(std::string(kRagdollsPrefix) + name,
                                        [data] { return BuildRagdoll(*data); });
    }
    engine::Resources::Register(std::string(kBloodPath), [] {
        auto* root = engine::GameObject::Create("BloodRedDarker");
        auto* particles = root->AddComponent<engine::ParticleSystem>();
        particles->looping = false;
        particles->duration = 0.5f;
        particles->startLifetime = {0.5f, 1.1f};
        particles->startSpeed = {2.0f, 6.0f};
        particles->startSize = {0.15f, 0.4f};
        particles->startColor = engine::Color(0.45f, 0.0f, 0.02f, 1.0f);
        particles->randomStartColor = true;
        particles->startColor2 = engine::Color(0.3f, 0.0f, 0.0f, 1.0f);
        particles->gravityModifier = 1.5f;
        particles->shape = engine::ParticleSystemShape::Sphere;
        particles->shapeRadius = 0.3f;
        particles->emission.rateOverTime = 0.0f;
        // With a zero rate, all the blood comes from this one burst of 40, which is why
        // maxParticles is 40 too: a lower limit would cut it short.
        particles->emission.bursts = {{0.0f, 40, 1, 0.01f}};
        particles->maxParticles = 40;
        particles->simulationSpace = engine::ParticleSystemSimulationSpace::World;
        // Outlasts the effect: 0.5 seconds of duration plus at most 1.1 of lifetime is 1.6, so no
        // drop disappears early.
        root->AddComponent<DestroyAfterTime>()->TimerMax = 2.0f;
        return root;
    });
}

// Empty until Register has run. The reference stays valid, but a later Register changes what it
// shows.
const UnitCatalog& UnitTemplates::Catalog() {
    return TheCatalog();
}

// Counts finished calls of Build, not ragdolls or blood, and is not reset by Register.
uint64_t UnitTemplates::BuiltCount() {
    return BuiltCounter();
}

bool RegisterUnitContent(const std::filesystem::path& dataDir) {
    const std::filesystem::path dir = DataDir(dataDir);
    std::vector<std::string> errors;
    std::optional<UnitCatalog> catalog = LoadUnitData(dir / "units.toml", errors);
    // Without a catalogue the errors are logged and nothing is registered, so an earlier catalogue
    // and its builders stay in use.
    if (!catalog) {
        LogErrors(errors);
        return false;
    }
    // Register copies the catalogue, so this local may go out of scope afterwards.
    UnitTemplates::Register(*catalog);
    RegisterGoldTemplate();
    RegisterMusicTemplate();
    return true;
}

} // namespace pinfolk
