/*
 * Raises side-wide orders through GameModel and checks what each Character does with them, mostly
 * by reading which handler behaviourAction points to. A test sets the scene with castles or baked
 * ground where it needs them, then spawns units and steps a Frame before the first order, so that
 * the units are listening to their side's events by then. Orders act at once on the listening
 * units, while marching, thinking and fighting need further time from Frame or Run.
 */
#include "BattleFixture.h"

#include <cmath>

#include "engine/core/Log.h"

namespace pinfolk::test {
namespace {

class CharacterOrderTest : public BattleFixture {};

TEST_F(CharacterOrderTest, UnitSpawnedAfterTheLastOrderIdlesUntilTheNext) {
    Castles({0, 0, -40}, {0, 0, 40});
    Character* early = Spawn({0, 0, 0}, false);
    Frame();
    GameModel::PlayerAttack();
    // An order is an event, not a stored state, so a unit spawned after it has nothing to catch up
    // on and keeps a null behaviourAction.
    Character* late = Spawn({3, 0, 0}, false);
    Run(0.2f);
    EXPECT_EQ(early->behaviourAction, &Character::AttackTick);
    EXPECT_EQ(late->behaviourAction, nullptr);

    GameModel::PlayerDefend();
    EXPECT_EQ(early->behaviourAction, &Character::MoveToDefence);
    EXPECT_EQ(late->behaviourAction, &Character::MoveToDefence);
}

TEST_F(CharacterOrderTest, EachSideHearsOnlyItsOwnOrders) {
    Castles({0, 0, -40}, {0, 0, 40});
    Character* player = Spawn({0, 0, 0}, false);
    Character* enemy = Spawn({0, 0, 10}, true);
    Frame();
    GameModel::EnemyAttack();
    EXPECT_EQ(player->behaviourAction, nullptr);
    EXPECT_EQ(enemy->behaviourAction, &Character::AttackTick);
    GameModel::PlayerDefend();
    EXPECT_EQ(player->behaviourAction, &Character::MoveToDefence);
    EXPECT_EQ(enemy->behaviourAction, &Character::AttackTick);
    // A stop order leaves the state as it is.
    GameModel::EnemyStop();
    EXPECT_EQ(enemy->behaviourAction, &Character::AttackTick);
}

TEST_F(CharacterOrderTest, DisabledUnitLeavesItsSidesEvents) {
    Character* unit = Spawn({0, 0, 0}, true);
    Frame();
    EXPECT_EQ(GameModel::OnEnemyAttack.Count(), 1u);
    unit->set_enabled(false);
    EXPECT_EQ(GameModel::OnEnemyAttack.Count(), 0u);
    EXPECT_EQ(GameModel::OnEnemyDefend.Count(), 0u);
    EXPECT_EQ(GameModel::OnEnemyStop.Count(), 0u);
    GameModel::EnemyAttack();
    EXPECT_EQ(unit->behaviourAction, nullptr);
}

TEST_F(CharacterOrderTest, TwoDefendOrdersSpreadAroundTheSameAnchor) {
    const engine::Vector3 anchor{10, 0, -40};
    Castles(anchor, {0, 0, 40});
    Character* unit = Spawn({0, 0, 0}, false);
    Frame();
    GameModel::PlayerDefend();
    const engine::Vector3 first = unit->defencePoint;
    GameModel::PlayerDefend();
    const engine::Vector3 second = unit->defencePoint;
    // Scatter reaches at most 25 units per axis. With the anchor at x 10 and z -40, the point lies
    // in x -15 to 35 and z -65 to -15, at the anchor's own height.
    for (const engine::Vector3& p : {first, second}) {
        EXPECT_LE(std::fabs(p.x - anchor.x), 25.0f);
        EXPECT_LE(std::fabs(p.z - anchor.z), 25.0f);
        EXPECT_FLOAT_EQ(p.y, anchor.y);
    }
    EXPECT_NE(first, second);
}

TEST_F(CharacterOrderTest, GoldCollectorIgnoresDefendButAttacks) {
    Castles({0, 0, -40}, {0, 0, 40});
    Character* miner = Spawn({0, 0, 0}, false, [](Character& u) { u._goldCollector = true; });
    Frame();
    GameModel::PlayerDefend();
    EXPECT_EQ(miner->behaviourAction, nullptr);
    GameModel::PlayerAttack();
    EXPECT_EQ(miner->behaviourAction, &Character::AttackTick);
}

TEST_F(CharacterOrderTest, DefenderArrivesFacesTheEnemyUprightAndWatches) {
    // The enemy anchor is high above the field: the defender turns towards it about the vertical only.
    Castles({0, 0, 0}, {30, 20, 30});
    // Without scatter the defence point is the castle itself, where the unit already stands, so
    // one frame after the order is enough to arrive.
    Character* unit = Spawn({0, 0, 0}, false, [](Character& u) { u.defenceScatter = 0.0f; });
    Frame();
    GameModel::PlayerDefend();
    Frame();
    EXPECT_EQ(unit->behaviourAction, &Character::DefendWatch);
    const engine::Vector3 angles = unit->transform().eulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
    // The enemy castle is 30 away on both x and z, which gives a yaw of 45 degrees. Its height of
    // 20 would show up as pitch in angles.x if it were not left out.
    EXPECT_NEAR(angles.y, 45.0f, 1e-3f);

    // An opponent coming within 25 units ends the watch at the next think step.
    Character* enemy = Spawn({0, 0, 24}, true);
    Run(0.5f);
    EXPECT_EQ(unit->behaviourAction, &Character::AttackTick);
    EXPECT_EQ(unit->currentTarget.Get(), &enemy->transform());
}

TEST_F(CharacterOrderTest, OrdersBeforeTheAgentIsEnabledAreNotSentToIt) {
    Ground();
    engine::NavigationSystem::Get().Bake();
    Castles({0, 0, -30}, {0, 0, 40});
    engine::LogCapture log;
    Character* unit = Spawn({0, 0, 0}, false);
    Frame();
    ASSERT_FALSE(unit->agent->enabled());
    GameModel::PlayerDefend();
    GameModel::PlayerStop();
    GameModel::PlayerDefend();
    Frame();
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("NavMeshAgent"), std::string::npos) << line;
    // Once the agent is on, the march goes on.
    Run(1.0f);
    EXPECT_TRUE(unit->agent->enabled());
    // The castle is at z -30 and scatter is at most 25, so the defence point is no nearer than z
    // -5 and the march from 0 leads past -1.
    EXPECT_LT(unit->transform().position().z, -1.0f);
}

TEST_F(CharacterOrderTest, StandDownLeavesAnInertUnit) {
    Character* unit = Spawn({0, 0, 0}, false);
    Frame();
    GameModel::PlayerAttack();
    GameModel::PlayerStandDown();
    EXPECT_EQ(unit->attackAnimAction, &Character::IdleAnimationAction);
    engine::GameObject& body = unit->gameObject();
    // Standing down removes the Character component but leaves its GameObject, so the object is
    // held by reference and the component through a Ref that can read as gone.
    engine::Ref<Character> ref = unit;
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(body.GetComponent<Character>(), nullptr);
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), 0u);
}

TEST_F(CharacterOrderTest, UnitOffTheMeshDiesAtItsFirstThinkStep) {
    Character* lost = Spawn({0, 0, 0}, false);
    Frame();
    GameModel::PlayerAttack();
    // No ground is baked here. The unit is still alive after 0.4 s and gone from the troop list by
    // 0.5 s; the list is read then because lost may already be destroyed.
    Run(0.4f);
    EXPECT_FALSE(lost->IsDead());
    Run(0.1f);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
}

TEST_F(CharacterOrderTest, OpposingUnitsWalkToEachOtherAndFight) {
    Ground();
    engine::NavigationSystem::Get().Bake();
    // At 40 damage, three hits finish an opponent that has 100 lives, so this unit wins even
    // though it takes hits as well.
    Character* player = Spawn({0, 0, -10}, false, [](Character& u) { u.damage = 40.0f; });
    Character* enemy = Spawn({0, 0, 10}, true);
    Frame();
    GameModel::PlayerAttack();
    GameModel::EnemyAttack();
    engine::Ref<Character> enemyRef = enemy;
    Run(12.0f);
    EXPECT_FALSE(enemyRef);
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    EXPECT_LT(player->lives, 100.0f);
    EXPECT_TRUE(player->healthRoot->activeSelf());
}

} // namespace
} // namespace pinfolk::test
