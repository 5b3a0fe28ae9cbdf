#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/UnitType.h"
#include "content/UnitLook.h"
#include "engine/animation/AnimationClip.h"

namespace pinfolk {

// One clip of a unit's animation; with an animator it is also the state of that name.
struct UnitClipData {
    std::string name;
    float length = 1.0f; // seconds, > 0
    bool loop = false;
    std::vector<engine::AnimationEvent> events;
};

enum class AttackParticles { None, Muzzle, Sparks, Flame, Zap };

// Everything a unit template is built from: the Character's editor values, its agent, its animation and
// its look. Read from units.toml by LoadUnitData.
struct UnitData {
    std::string name; // the unit type's member name, the entry's name in the file
    pinfolk::UnitType type = pinfolk::UnitType::GoldMiner;

    float lives = 100.0f;
    float damage = 10.0f;            // per second
    float minAttackDistance = 20.0f; // world units
    bool goldCollector = false;
    // The legacy controller (CharacterAAA) instead of Character: mining and castle attack.
    bool legacyController = false;
    float castleStoppingDistance = 2.0f; // world units, legacy controller only; tripled at start
    // A fallen unit leaves its body ("Ragdolls/<name>") on the field for a while.
    bool ragdoll = true;
    bool useEnemyMaterials = true;
    bool useBlood = true;
    int32_t attackSoundsGroupA = 0; // -1: none
    float attackSoundsPitch = 1.0f;
    float particlesDelay = 0.0f; // seconds
    AttackParticles attackParticles = AttackParticles::None;
    bool dust = true;
    std::vector<std::string> attackingAnimNames;
    std::vector<pinfolk::UnitType> damageFactorKeys;
    std::vector<float> damageFactorValues;
    std::string RUNNING = "Running";
    std::string ATTACKING = "Attacking";
    std::string IDLE = "Idle";
    std::string DEATH;

    bool wizard = false;
    std::string skeleton; // entry name of the summoned unit
    int32_t skeletonAmount = 0;
    float newSkeletonsWaitTime = 0.0f;

    // What the unit shoots and which abilities it carries.
    std::string projectile;    // "" none, "Arrow" or "Bullet": thrown by its archer component
    bool energyBalls = false;  // releases energy balls while it fights
    bool spikes = false;       // spins its spikes while it fights
    bool bomber = false;       // blows up next to its target
    float attackRadius = 0.0f; // world units, > 0: the agent radius while it fights

    // Navigation agent, world units and seconds.
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 360.0f; // degrees per second
    float radius = 0.5f;
    float agentHeight = 2.0f;
    float stoppingDistance = 2.5f;

    bool legacyAnimation = false;
    std::vector<UnitClipData> clips;

    StickFigure look;

    const UnitClipData* Clip(std::string_view clipName) const;
};

// The checked content of units.toml, by entry name.
struct UnitCatalog {
    std::map<std::string, UnitData, std::less<>> units;

    const UnitData* Find(std::string_view name) const;
    const UnitData* Find(pinfolk::UnitType type) const;
};

// Reads and checks a units file: every unit type of the enemy's registry, Skeleton and ShieldKnightLight
// need an entry; every field must be present (in the entry, a `base` entry it copies, or [defaults]) and
// in range. None on failure, with `errors` holding one line per problem, each naming the file, the entry
// and the field ("units.toml: [Giant] lives: expected a number above 0").
std::optional<UnitCatalog> LoadUnitData(const std::filesystem::path& file, std::vector<std::string>& errors);
// The same from text; `fileName` is what the messages call the file.
std::optional<UnitCatalog> ParseUnitData(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& errors);

// The unit types that need an entry: those with an enemy registry entry plus Skeleton and ShieldKnightLight.
std::vector<pinfolk::UnitType> UnitTypesWithTemplates();

} // namespace pinfolk
