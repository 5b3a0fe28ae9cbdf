#include "BattleFixture.h"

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
    const NearestCase cases[] = {
        {"held at exactly 2 stays", {2.0f, 1.0f}, 0, 0},
        {"held at 2.01 gives way to a nearer one", {2.01f, 1.0f}, 0, 1},
        {"nothing held: the nearest", {10.0f, 4.0f, 6.0f}, -1, 1},
        {"one taken within 2 during the walk is kept", {10.0f, 1.5f, 1.0f}, -1, 1},
        {"held far away, nearer one within reach", {40.0f, 3.0f}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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
    EXPECT_FLOAT_EQ(zero->baseStoppingDistance, 2.5f);
    EXPECT_FLOAT_EQ(kept->baseStoppingDistance, 4.0f);
}

} // namespace
} // namespace pinfolk::test
