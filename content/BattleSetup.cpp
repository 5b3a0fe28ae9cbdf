/*
 * Turns army texts into specs, builds a battle from two of them, runs it frame by frame and
 * reports how it stands. Build has to succeed before Step or the queries mean anything. The units
 * live in GameModel's static lists and the engine's global systems, while a BattleSetup holds just
 * the field's size and whether the attack order was given. Two battles therefore cannot run side
 * by side in one process, and a new Build replaces the last one. The queries recount the live
 * units on each call.
 */
#include "content/BattleSetup.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

#include "battle/Character.h"
#include "battle/UnitColors.h"
#include "content/GameGlobals.h"
#include "content/GameSoundsTemplate.h"
#include "content/UnitTemplates.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/widgets/Text.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"
#include "ui/HUDFPS.h"

namespace pinfolk {

namespace {

constexpr float kFrontGap = 24.0f;    // world units between the two front lines
constexpr float kFieldMargin = 15.0f; // world units of ground around the armies
constexpr float kMinSpacing = 1.2f;
// Neighbours as wide as the widest unit keep 0.4 of a radius between them before jitter.
constexpr float kSpacingPerRadius = 2.4f;
constexpr float kSummonedScale = 1.7f;
constexpr float kMinCrowdRadius = 1.0f;
constexpr float kJitter = 0.2f; // of the spacing, each way

// Strips spaces only, not tabs. The result points into the caller's text, which must outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// One spacing for the whole army, set by its widest unit. Radius 1 gives 2.4, while radii up to
// 0.5, unknown types and an empty army give the minimum of 1.2.
float Spacing(const ArmySpec& army) {
    float radius = 0.0f;
    for (const ArmyEntry& entry : army)
        if (const UnitData* unit = UnitTemplates::Catalog().Find(entry.type))
            radius = std::max(radius, unit->radius);
    return std::max(kMinSpacing, kSpacingPerRadius * radius);
}

// Columns of the formation: a front about twice as wide as it is deep.
int Columns(int count) {
    // Ten units give ceil(4.47) = 5 columns and so 2 rows. The minimum of 1 keeps an empty army
    // from dividing by zero in the row counts.
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(2.0 * count))));
}

// Entries of units that are gone can stay in the list as empty references, so its size would count
// too many.
int LiveCount(const GameModel::UnitObjectList& list) {
    int count = 0;
    for (const auto& ref : list)
        if (ref) ++count;
    return count;
}

} // namespace

// Takes one part per round up to the next comma and stops at the first bad one. A trailing comma,
// as in "Giant:5,", leaves an empty part and is an error. A type named twice stays as two blocks.
std::optional<ArmySpec> ParseArmySpec(std::string_view text, std::string& error) {
    ArmySpec army;
    if (Trim(text).empty()) {
        error = "an army needs at least one Type:count";
        return std::nullopt;
    }
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view part = Trim(text.substr(0, comma));
        const size_t colon = part.find(':');
        if (colon == std::string_view::npos) {
            error = "'" + std::string(part) + "' is not Type:count";
            return std::nullopt;
        }
        const std::string_view name = Trim(part.substr(0, colon));
        const std::string_view number = Trim(part.substr(colon + 1));
        const std::optional<UnitType> type = UnitTypeFromName(name);
        // Random is a value of the enum but no unit that can be placed, so it is refused like an
        // unknown name.
        if (!type || *type == UnitType::Random) {
            error = "unknown unit type '" + engine::Log::Cut(name) + "'";
            return std::nullopt;
        }
        int count = 0;
        // from_chars stops at the first character that is no digit, so "5x" is caught by comparing
        // `end`, and "1:2" likewise. A number too big for int comes back as an error code, and
        // "-5" parses but falls below 1.
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() || count < 1 ||
            count > kMaxArmySize) {
            error = "bad count '" + engine::Log::Cut(number) + "' for " + engine::Log::Cut(name) +
                    ": expected a whole number from 1 to " + std::to_string(kMaxArmySize);
            return std::nullopt;
        }
        army.push_back({*type, count});
        // Each count can be within the limit while the sum is not: 60000 and 50000 are refused
        // here.
        if (UnitCount(army) > kMaxArmySize) {
            error = "more than " + std::to_string(kMaxArmySize) + " units in one army";
            return std::nullopt;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return army;
}

int UnitCount(const ArmySpec& army) {
    // Summed in 64 bits and cut to one above the limit, so a huge army still reads as too large
    // instead of overflowing int.
    long long total = 0;
    for (const ArmyEntry& entry : army)
        total += entry.count;
    return static_cast<int>(std::min<long long>(total, kMaxArmySize + 1LL));
}

std::string_view ToString(BattleWinner winner) {
    switch (winner) {
    case BattleWinner::Player:
        return "player";
    case BattleWinner::Enemy:
        return "enemy";
    case BattleWinner::None:
        break;
    }
    return "none";
}

bool BattleSetup::Build(const BattleSettings& settings, std::string& error) {
    // Checked before anything is reset, so a missing template leaves the current world and globals
    // as they were.
    for (const ArmySpec* army : {&settings.player, &settings.enemy})
        for (const ArmyEntry& entry : *army)
            if (!engine::Resources::Has("Units/" + std::string(UnitTypeName(entry.type)))) {
                error = "no unit template Units/" + std::string(UnitTypeName(entry.type)) +
                        " (RegisterUnitContent not called?)";
                return false;
            }

    // The reset comes first, so that it cannot undo the seed and the easy mode set below. The seed
    // must be in place before PlaceArmy draws its jitter.
    ResetGameGlobals(GlobalsScope::Run);
    engine::Random::InitState(settings.seed);
    engine::InstallNavigation();
    engine::InstallPhysics();
    engine::InstallAnimation();
    engine::InstallAudio(engine::AudioOutput::Silent);
    engine::NavigationSystem::Get().Clear();

    GameModel::EasyMode = settings.easy;
    // Lets the same object be built again, with the new battle waiting for its own attack order.
    ordered_ = false;

    const float playerSpacing = Spacing(settings.player);
    const float enemySpacing = Spacing(settings.enemy);
    const int playerCount = UnitCount(settings.player);
    const int enemyCount = UnitCount(settings.enemy);
    auto depth = [](int count, float spacing) {
        // Rows rounded up: 11 units in 5 columns take 3 rows. An empty army has depth 0.
        return static_cast<float>((count + Columns(count) - 1) / Columns(count)) * spacing;
    };
    auto front = [](int count, float spacing) { return static_cast<float>(Columns(count)) * spacing; };
    // Half the gap, the deeper army and the margin. Ten units a side at spacing 1.2 give 12 + 2.4
    // + 15 = 29.4, and a half width of 3 + 15 = 18. Both halves use the larger army's size, which
    // keeps the field centred on the origin.
    halfLength_ = kFrontGap * 0.5f +
                  std::max(depth(playerCount, playerSpacing), depth(enemyCount, enemySpacing)) + kFieldMargin;
    halfWidth_ =
        std::max(front(playerCount, playerSpacing), front(enemyCount, enemySpacing)) * 0.5f + kFieldMargin;

    auto* ground = engine::GameObject::Create("Battle ground");
    ground->set_tag("Battle ground");
    engine::NavMeshGround::AddPlane(*ground, {2.0f * halfLength_, 2.0f * halfWidth_});
    ground->AddComponent<engine::PlaneCollider>();

    engine::NavigationSystem& navigation = engine::NavigationSystem::Get();
    // The crowd's neighbour grid is sized for the widest agent of this battle, summoned ones included.
    float radius = 0.0f;
    for (const ArmySpec* army : {&settings.player, &settings.enemy})
        for (const ArmyEntry& entry : *army)
            if (const UnitData* unit = UnitTemplates::Catalog().Find(entry.type)) {
                radius = std::max(radius, unit->radius);
                // A wizard's summoned unit is not in the army spec, so its radius is looked up
                // here and enlarged by the summoned scale.
                if (unit->wizard)
                    if (const UnitData* summoned = UnitTemplates::Catalog().Find(unit->skeleton))
                        radius = std::max(radius, summoned->radius * kSummonedScale);
            }
    navigation.crowdSettings().maxAgentRadius = std::max(kMinCrowdRadius, radius);
    // Room for both armies and 64 more, but at least 256: two armies of 100 ask for 264, two of 10
    // for 256.
    navigation.crowdSettings().initialCapacity = std::max(256, playerCount + enemyCount + 64);
    navigation.Bake();

    // The frame-rate display the wizards look at before they summon.
    auto* hud = engine::GameObject::Create("FPS");
    hud->AddComponent<engine::Text>();
    hud->AddComponent<HUDFPS>();
    // Clears the reading left by an earlier battle.
    FrameRate::fps = 0.0f;

    if (settings.sounds) BuildGameSounds();

    // Placed after the bake, so the navigation mesh is there when the units appear. The player's
    // army draws from the random stream first, so changing its size also shifts the enemy's jitter
    // for the same seed.
    PlaceArmy(settings.player, false, -kFrontGap * 0.5f);
    PlaceArmy(settings.enemy, true, kFrontGap * 0.5f);
    return true;
}

void BattleSetup::PlaceArmy(const ArmySpec& army, bool enemy, float frontX) {
    const int count = UnitCount(army);
    const int columns = Columns(count);
    const float spacing = Spacing(army);
    // The direction in which rows recede from the front: +x for the enemy, -x for the player.
    // Units face the opposite way, towards the other army.
    const float back = enemy ? 1.0f : -1.0f;
    const engine::Quaternion facing = engine::math::LookRotation({-back, 0.0f, 0.0f});
    // Runs on across the entries, so the first type fills the front and types can share a row.
    // "Giant:5,Archer:10" makes 6 columns, with five giants and one archer in the first row.
    int index = 0;
    for (const ArmyEntry& entry : army) {
        const engine::Prefab* prefab =
            engine::Resources::Load("Units/" + std::string(UnitTypeName(entry.type)));
        for (int i = 0; i < entry.count; ++i, ++index) {
            const int row = index / columns;
            const int column = index % columns;
            // Up to a fifth of the spacing off the grid point, drawn from the battle's stream.
            const float jitterX = engine::Random::Range(-kJitter, kJitter) * spacing;
            // Drawn in a statement of its own, after jitterX, so the order of the two draws is
            // fixed and a seed repeats its layout.
            const float jitterZ = engine::Random::Range(-kJitter, kJitter) * spacing;
            // Before jitter, the player's first unit at spacing 1.2 in 5 columns stands at x = -12
            // - 0.6 = -12.6 and z = -2 * 1.2 = -2.4. Subtracting half of columns - 1 centres a
            // full row on z = 0.
            const engine::Vector3 at{
                frontX + back * (static_cast<float>(row) + 0.5f) * spacing + jitterX, 0.0f,
                (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * spacing + jitterZ};
            engine::GameObject* unit = engine::Instantiate(prefab, at, facing);
            // A unit that could not be made leaves its place empty, since the index still
            // advances.
            if (!unit) continue;
            if (enemy) {
                // As the enemy's spawn points name and tag their units.
                unit->set_name("Enemy" + std::string(UnitTypeName(entry.type)) +
                               std::to_string(GameModel::EnemyTroops.size()));
                unit->set_tag("Enemy");
                if (Character* character = unit->GetComponent<Character>()) character->SetIsEnemy();
                if (UnitColors* colors = unit->GetComponent<UnitColors>()) colors->IsEnemy = true;
                GameModel::AddEnemyTroop(unit->transform());
            } else {
                GameModel::AddPlayerTroop(unit->transform());
            }
        }
    }
}

void BattleSetup::Step(float dt) {
    engine::World::Get().Frame(dt);
    // Tested after the frame has run, so the order takes effect from the next one. Counting from
    // zero in frames of 0.1 s, it is given at the end of the third. The flag makes it a single
    // order per Build.
    if (!ordered_ && engine::Time::timeSinceLevelLoad() >= kAttackOrderDelay) {
        ordered_ = true;
        GameModel::PlayerAttack();
        GameModel::EnemyAttack();
    }
}

bool BattleSetup::over() const {
    // Before the order this is false even if a side is empty. Both sides dying out together also
    // ends the battle.
    return ordered_ && (playerLeft() == 0 || enemyLeft() == 0);
}

// Does not look at the attack order, so a battle built with one empty army has a winner before
// over() is true. None can mean a battle still going on or a draw; over() tells them apart.
BattleWinner BattleSetup::winner() const {
    const int players = playerLeft();
    const int enemies = enemyLeft();
    if (players > 0 && enemies == 0) return BattleWinner::Player;
    if (enemies > 0 && players == 0) return BattleWinner::Enemy;
    return BattleWinner::None;
}

int BattleSetup::playerLeft() const {
    return LiveCount(GameModel::PlayerTroopObjects);
}

int BattleSetup::enemyLeft() const {
    return LiveCount(GameModel::EnemyTroopObjects);
}

int BattleSetup::playerDead() const {
    // Deaths are not recorded one by one but derived: 12 joined and 9 alive make 3 dead. The
    // result is held at 0 or more.
    return static_cast<int>(std::max<int64_t>(0, GameModel::PlayerTroopsJoined - playerLeft()));
}

int BattleSetup::enemyDead() const {
    return static_cast<int>(std::max<int64_t>(0, GameModel::EnemyTroopsJoined - enemyLeft()));
}

// Types with no unit alive are absent rather than 0. A live unit without a Character is skipped,
// so the sum can be below playerLeft() or enemyLeft().
std::map<std::string, int> BattleSetup::Survivors(bool enemy) const {
    std::map<std::string, int> out;
    for (const auto& ref : enemy ? GameModel::EnemyTroopObjects : GameModel::PlayerTroopObjects)
        if (const engine::GameObject* unit = ref.Get())
            if (const Character* character = unit->GetComponent<Character>())
                ++out[std::string(UnitTypeName(character->UnitType))];
    return out;
}

uint64_t BattleSetup::PositionHash() const {
    // The standard 64-bit FNV offset basis, which is also the result when no unit is alive.
    uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&](float value) {
        const uint32_t bits = std::bit_cast<uint32_t>(value);
        // Takes the bytes from the lowest up by shifting, so the machine's byte order does not
        // matter. Because bits are hashed, 0.0 and -0.0 count as different positions.
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    };
    for (const GameModel::UnitObjectList* list :
         {&GameModel::PlayerTroopObjects, &GameModel::EnemyTroopObjects})
        for (const auto& ref : *list)
            if (const engine::GameObject* unit = ref.Get()) {
                const engine::Vector3 p = unit->transform().position();
                add(p.x);
                add(p.y);
                add(p.z);
            }
    return hash;
}

float BattleSetup::time() const {
    return engine::Time::timeSinceLevelLoad();
}

} // namespace pinfolk
