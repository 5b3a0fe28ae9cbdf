/*
 * Checks how a Character chooses currentTarget in FindNearestTarget and ScanForEnemies, and at
 * what distance it fights that target instead of running at it. The table tests rebuild the world
 * for each row and put opponents on the x axis, so the x value is the distance from the searching
 * unit at the origin. ExpectedNearest and ExpectedWatch work out the same choices by plain walks,
 * and the random test compares them with the real searches. They read currentTarget, which a
 * search overwrites, so an expectation has to be taken before the search runs.
 */
#include "BattleFixture.h"

#include <limits>
#include <random>
#include <vector>

namespace pinfolk::test {
namespace {

class CharacterTargetTest : public BattleFixture {};

struct NearestCase {
    const char* what;
    std::vector<float> enemiesAtX; // list order
    int held;                      // index of the target held before the walk, -1 for none
    int expected;                  // index of the target after the walk
};

TEST_F(CharacterTargetTest, NearestTargetKeepsOneWithinTwoUnits) {
    // In the fourth row 10 is taken first, then 1.5 replaces it because 10 is beyond 2, and then
    // 1.0 is refused, though nearer, because the target held by now is within 2.
    const NearestCase cases[] = {
        {"held at exactly 2 stays", {2.0f, 1.0f}, 0, 0},
        {"held at 2.01 gives way to a nearer one", {2.01f, 1.0f}, 0, 1},
        {"nothing held: the nearest", {10.0f, 4.0f, 6.0f}, -1, 1},
        {"one taken within 2 during the walk is kept", {10.0f, 1.5f, 1.0f}, -1, 1},
        {"held far away, nearer one within reach", {40.0f, 3.0f}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opponents left over from the row before would join the walk, so both the world and the
        // model's lists start empty.
        engine::World::Reset();
        ClearModel();
        Character* self = MakeUnit({0, 0, 0}, false);
        std::vector<Character*> enemies;
        for (float x : c.enemiesAtX)
            enemies.push_back(Spawn({x, 0, 0}, true));
        Frame();
        if (c.held >= 0) self->currentTarget = &enemies[static_cast<size_t>(c.held)]->transform();
        self->FindNearestTarget();
        EXPECT_EQ(self->currentTarget.Get(), &enemies[static_cast<size_t>(c.expected)]->transform());
    }
}

TEST_F(CharacterTargetTest, NearestTargetSkipsDestroyedEntries) {
    Character* self = MakeUnit({0, 0, 0}, true);
    Character* gone = Spawn({1, 0, 0}, false);
    Character* far = Spawn({8, 0, 0}, false);
    Frame();
    // At 1 unit this one would beat the other at 8 if its entry still counted.
    engine::DestroyImmediate(&gone->gameObject());
    self->FindNearestTarget();
    EXPECT_EQ(self->currentTarget.Get(), &far->transform());
}

struct WatchCase {
    std::vector<float> enemiesAtX;
    bool attacks;
    int target; // index, -1: none
};

TEST_F(CharacterTargetTest, WatchingDefenderAttacksWithinTwentyFive) {
    // The nearest opponent decides whether to attack, while the first one listed becomes the
    // target. In the last row 24 is within 25, so the unit attacks, but its target is the one at
    // 30.
    const WatchCase cases[] = {
        {{25.0f}, true, 0},
        {{25.01f}, false, -1},
        {{}, false, -1},
        // The first present entry is taken, not the nearest.
        {{20.0f, 5.0f}, true, 0},
        {{30.0f, 24.0f}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemiesAtX.empty() ? "empty list" : std::to_string(c.enemiesAtX[0]));
        engine::World::Reset();
        ClearModel();
        Character* self = MakeUnit({0, 0, 0}, false);
        std::vector<Character*> enemies;
        for (float x : c.enemiesAtX)
            enemies.push_back(Spawn({x, 0, 0}, true));
        Frame();
        self->behaviourAction = &Character::DefendWatch;
        self->ScanForEnemies();
        EXPECT_EQ(self->behaviourAction == &Character::AttackTick, c.attacks);
        if (c.target < 0)
            EXPECT_FALSE(self->currentTarget);
        else
            EXPECT_EQ(self->currentTarget.Get(), &enemies[static_cast<size_t>(c.target)]->transform());
    }
}

struct ReachCase {
    float distance;
    bool fights;
};

TEST_F(CharacterTargetTest, TargetAtEngageRadiusIsOnlyRunAt) {
    // The stopping distance of 12 set below is larger than the minAttackDistance of 10, so the row
    // at exactly 10 shows that being inside the stopping distance is not enough: the distance must
    // be below 10.
    const ReachCase cases[] = {{10.0f, false}, {9.99f, true}, {12.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        engine::World::Reset();
        ClearModel();
        Character* self = MakeUnit({0, 0, 0}, false, [](Character& u) {
            u.minAttackDistance = 10.0f;
            u.agent->set_stoppingDistance(12.0f);
        });
        Character* enemy = Spawn({c.distance, 0, 0}, true);
        Frame();
        self->behaviourAction = &Character::AttackTick;
        self->currentTarget = &enemy->transform();
        Frame(0.1f);
        EXPECT_EQ(self->attackAnimAction == &Character::AttackAnimationAction, c.fights);
        EXPECT_EQ(self->attackAnimAction == &Character::RunningAnimationAction, !c.fights);
        EXPECT_FLOAT_EQ(enemy->lives, c.fights ? 99.0f : 100.0f);
    }
}

TEST_F(CharacterTargetTest, ZeroStoppingDistanceBecomesTwoAndAHalf) {
    Character* zero = MakeUnit({0, 0, 0}, false, [](Character& u) { u.agent->set_stoppingDistance(0.0f); });
    Character* kept = MakeUnit({5, 0, 0}, false, [](Character& u) { u.agent->set_stoppingDistance(4.0f); });
    Frame();
    EXPECT_FLOAT_EQ(zero->agent->stoppingDistance(), 2.5f);
    // The substitute goes to the agent as well as to the unit's own base value, while a nonzero
    // setting such as 4 is kept.
    EXPECT_FLOAT_EQ(zero->baseStoppingDistance, 2.5f);
    EXPECT_FLOAT_EQ(kept->baseStoppingDistance, 4.0f);
}

// The two searches as plain walks over the lists, resolving every unit, to check the searches against.
bool LiveTarget(const Character& unit) {
    const engine::Transform* target = unit.currentTarget.Get();
    if (!target) return false;
    const Character* victim = target->gameObject().GetComponent<Character>();
    // A target without a Character component has no lives to lose and counts as live.
    return !victim || !victim->IsDead();
}

const GameModel::UnitObjectList& Opponents(const Character& unit) {
    return unit.IsEnemy() ? GameModel::PlayerTroopObjects : GameModel::EnemyTroopObjects;
}

// Walks the list once with two distances: nearest is the closest entry seen so far, held belongs
// to the current choice. A missing or dead starting target puts held at infinity, so the first
// present entry replaces it.
engine::Transform* ExpectedNearest(const Character& unit) {
    const engine::Vector3 own = unit.transform().position();
    engine::Transform* target = unit.currentTarget.Get();
    bool live = LiveTarget(unit);
    float held =
        live ? engine::math::Distance(target->position(), own) : std::numeric_limits<float>::infinity();
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& ref : Opponents(unit)) {
        engine::GameObject* other = ref.Get();
        if (!other) continue;
        const float distance = engine::math::Distance(other->transform().position(), own);
        // Equal distances are skipped, so of two opponents equally far away the earlier one in the
        // list wins.
        if (!(distance < nearest)) continue;
        nearest = distance;
        // Being within 2 protects a choice while it is live. If a dead unit at 1.5 was taken, one
        // at 1.0 still replaces it.
        if (held <= 2.0f && live) continue;
        target = &other->transform();
        held = distance;
        const Character* c = other->GetComponent<Character>();
        live = !c || !c->IsDead();
    }
    return target;
}

struct ExpectedScan {
    engine::Transform* target;
    bool attacks;
};

// The nearest distance is gathered over the whole list, but the target is settled at the first
// live one, so a live target held before the walk stays whatever its distance. Beyond 25, or with
// an empty list that leaves nearest infinite, even a held target is expected to be dropped.
ExpectedScan ExpectedWatch(const Character& unit) {
    const engine::Vector3 own = unit.transform().position();
    engine::Transform* target = unit.currentTarget.Get();
    bool live = LiveTarget(unit);
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& ref : Opponents(unit)) {
        engine::GameObject* other = ref.Get();
        if (!other) continue;
        nearest = std::min(nearest, engine::math::Distance(other->transform().position(), own));
        if (live) continue;
        target = &other->transform();
        const Character* c = other->GetComponent<Character>();
        live = !c || !c->IsDead();
    }
    if (nearest > 25.0f) return {nullptr, false};
    return {target, true};
}

// Units on a half-unit grid, so that ties and distances of exactly 2 and 25 come up, searching while units
// move, die, are destroyed unlisted, are summoned and ride on a turning mount between one search and the
// next.
TEST_F(CharacterTargetTest, SearchesMatchPlainWalksOverRandomFields) {
    // Fixed seeds and the trace make a failure repeatable with the same standard library; the
    // distributions may draw other numbers in another one.
    const unsigned seeds[] = {1, 2, 3, 7, 42, 1234, 99991};
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        engine::World::Reset();
        ClearModel();
        std::mt19937 rng(seed);
        auto coordinate = [&] {
            // Coordinates run from -12 to 12 in steps of 0.5. Offsets of 7 and 24, for example,
            // give a distance of exactly 25.
            return 0.5f * static_cast<float>(std::uniform_int_distribution<int>(-24, 24)(rng));
        };
        auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
        auto place = [&] { return engine::Vector3{coordinate(), 0.0f, coordinate()}; };

        // Handles, not pointers: a unit destroyed at the end of a frame must read as gone, not be read.
        std::vector<engine::Ref<Character>> units;
        for (int i = 0; i < 70; ++i)
            units.push_back(Spawn(place(), i % 2 == 1));
        auto* mount = engine::GameObject::Create("Mount");
        mount->transform().set_position(place());
        Character* rider = Spawn({0, 0, 0}, true);
        // Passing false keeps the local values, so the rider sits 1.5 from the mount, and turning
        // the mount moves it in the world without its own transform being set.
        rider->transform().SetParent(&mount->transform(), false);
        rider->transform().set_localPosition({1.5f, 0.0f, 0.0f});
        units.push_back(rider);
        Frame();

        auto pick = [&](const std::vector<engine::Ref<Character>>& from) {
            // Gives null for a unit that has since been destroyed, so callers test the result.
            return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)].Get();
        };
        for (int round = 0; round < 8; ++round) {
            // Built now, listed in the middle of the round right after a search, with no unit moving in
            // between.
            Character* summoned = MakeUnit(place(), chance(0.5));
            // The loop adds the summoned unit to units; with the count taken first, that unit
            // begins to search in the next round.
            const size_t count = units.size();
            for (size_t i = 0; i < count; ++i) {
                Character* unit = units[i].Get();
                if (!unit || unit->IsDead()) continue;
                if (chance(0.3)) {
                    // The pick can be of either side, dead, or the unit itself, so the searches
                    // also start from targets they would not have chosen.
                    Character* other = pick(units);
                    if (other) unit->currentTarget = &other->transform();
                } else if (chance(0.1)) {
                    unit->currentTarget.Reset();
                }
                if (chance(0.5)) {
                    engine::Transform* expected = ExpectedNearest(*unit);
                    unit->FindNearestTarget();
                    EXPECT_EQ(unit->currentTarget.Get(), expected) << "nearest, round " << round;
                } else {
                    const ExpectedScan expected = ExpectedWatch(*unit);
                    unit->behaviourAction = &Character::DefendWatch;
                    unit->ScanForEnemies();
                    EXPECT_EQ(unit->currentTarget.Get(), expected.target) << "watch, round " << round;
                    EXPECT_EQ(unit->behaviourAction == &Character::AttackTick, expected.attacks);
                }
                // Keeps the handler set for this check from running in the Frame that may end the
                // round.
                unit->behaviourAction = nullptr;

                if (i == count / 2) {
                    // A death and a summoning on one side leave the list as long as it was.
                    for (const auto& ref : units)
                        if (Character* dying = ref.Get(); dying && !dying->IsDead() && dying != rider &&
                                                          dying->IsEnemy() == summoned->IsEnemy() &&
                                                          chance(0.2)) {
                            dying->Death();
                            break;
                        }
                    if (summoned->IsEnemy())
                        GameModel::AddEnemyTroop(summoned->transform());
                    else
                        GameModel::AddPlayerTroop(summoned->transform());
                    units.push_back(summoned);
                    continue;
                }
                if (chance(0.2)) {
                    Character* moved = pick(units);
                    if (moved && moved != rider) moved->transform().set_position(place());
                }
                if (chance(0.15)) mount->transform().Rotate({0.0f, 45.0f, 0.0f});
            }
            Character* vanished = pick(units);
            if (vanished && !vanished->IsDead() && vanished != rider)
                engine::DestroyImmediate(&vanished->gameObject());
            if (chance(0.5)) Frame();
        }
    }
}

} // namespace
} // namespace pinfolk::test
