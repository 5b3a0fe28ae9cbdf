/*
 * Plays whole battles with gold miners at 30 steps per second and checks the outcome through
 * BattleSetup and the static lists in GameModel. A battle is built first, then optionally given a
 * gate and gold piles, and only then stepped, because Equip needs the length of the built field
 * and the miners need the piles from the start. The tests cover mining and delivery, miners
 * without piles who fight, and the parts and fallen bodies that the unit templates provide.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/CastleVisuals.h"
#include "battle/CharacterAAA.h"
#include "battle/GoldResource.h"
#include "content/BattleSetup.h"
#include "content/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "tests/content/UnitContentFixture.h"

namespace pinfolk {
namespace {

class LegacyMinerBattleTest : public UnitContentTest {
  protected:
    // The list of piles is static. Left uncleared it would carry over into the test that relies on
    // there being none.
    void TearDown() override {
        UnitContentTest::TearDown();
        GameModel::GoldResources.clear();
    }

    // The field's player end gets a gate and three piles near it.
    void Equip(const BattleSetup& battle) {
        // The player's end lies at negative x. With a half length of 30, the gate would stand at
        // -28 and the three piles at -14, towards the middle of the field.
        const float back = -battle.halfLength() + 2.0f;
        auto* castle = engine::GameObject::Create("Player castle");
        auto* gate = engine::GameObject::Create("GatePosPlayer", &castle->transform());
        gate->transform().set_position({back, 0.0f, 0.0f});
        castle->AddComponent<PlayerCastleVisuals>()->GatePosPlayer = &gate->transform();
        for (float z : {-6.0f, 0.0f, 6.0f})
            engine::Instantiate(engine::Resources::Load(GoldResource::kTemplatePath), {back + 14.0f, 0.0f, z},
                                engine::Quaternion(1, 0, 0, 0));
    }
};

TEST_F(LegacyMinerBattleTest, MinersDigDeliverAndAreFoughtAndCounted) {
    BattleSetup battle;
    std::string error;
    ASSERT_TRUE(battle.Build({ArmySpec{{UnitType::GoldMiner, 3}}, ArmySpec{{UnitType::Knight, 2}}, 7}, error))
        << error;
    Equip(battle);
    // The piles are counted only after two steps, which give the new objects time to start and
    // enter the list.
    battle.Step(1.0f / 30.0f);
    battle.Step(1.0f / 30.0f);
    ASSERT_EQ(GameModel::GoldResources.size(), 3u);
    float start = 0.0f;
    for (const auto& pile : GameModel::GoldResources)
        start += pile->_resourceRemaining;
    EXPECT_EQ(GameModel::PlayerMiners.size(), 3u);
    // The enemy is held back until the first loads are in.
    GameModel::EnemyStop();
    int firstGold = 0;
    // Runs for at most 40 simulated seconds and stops at the first gold, so firstGold is what the
    // first delivery brought. This counts on Gold being zero when the loop begins.
    for (int i = 0; i < 30 * 40 && firstGold == 0; ++i) {
        battle.Step(1.0f / 30.0f);
        firstGold = GameModel::Gold;
    }
    EXPECT_GE(firstGold, CharacterAAA::kLoadMin);
    float left = 0.0f;
    for (const auto& pile : GameModel::GoldResources)
        left += pile->_resourceRemaining;
    // The margin of 0.05 keeps rounding in the sums from passing for digging.
    EXPECT_LT(left, start - 0.05f);

    GameModel::EnemyAttack();
    // The limit of 240 simulated seconds turns a battle that never ends into a failed check on the
    // winner instead of an endless loop.
    while (!battle.over() && battle.time() < 240.0f)
        battle.Step(1.0f / 30.0f);
    // Only once every miner has fallen is the battle lost.
    EXPECT_EQ(battle.winner(), BattleWinner::Enemy);
    EXPECT_EQ(battle.playerLeft(), 0);
    EXPECT_GE(battle.kills(), 3);
    EXPECT_TRUE(GameModel::PlayerMiners.empty());
}

TEST_F(LegacyMinerBattleTest, MinersTurnedFightersWinWhenTheyAreLastStanding) {
    BattleSetup battle;
    std::string error;
    // Equip is not called here, so no piles exist. Six miners face a single goblin, which makes a
    // win by fighting the expected result.
    ASSERT_TRUE(battle.Build({ArmySpec{{UnitType::GoldMiner, 6}}, ArmySpec{{UnitType::Goblin, 1}}, 3}, error))
        << error;
    // Without piles each miner turns fighter at once and takes the army's attack order.
    while (!battle.over() && battle.time() < 120.0f)
        battle.Step(1.0f / 30.0f);
    EXPECT_EQ(battle.winner(), BattleWinner::Player);
    EXPECT_GT(battle.playerLeft(), 0);
}

TEST_F(LegacyMinerBattleTest, TemplatesGiveTheMinerTheLegacyControllerAndTheFallenABody) {
    BattleSetup battle;
    std::string error;
    ASSERT_TRUE(battle.Build({ArmySpec{{UnitType::GoldMiner, 1}}, ArmySpec{{UnitType::Giant, 1}}, 5}, error))
        << error;
    battle.Step(1.0f / 30.0f);
    // The at call throws on an empty list, so a missing unit fails the test instead of reading
    // past the end.
    auto* miner = GameModel::PlayerTroops.at(0)->gameObject().GetComponent<CharacterAAA>();
    ASSERT_TRUE(miner);
    EXPECT_TRUE(miner->_resourceBucket);
    EXPECT_TRUE(miner->dieParticles);
    auto* giant = GameModel::EnemyTroops.at(0)->gameObject().GetComponent<Character>();
    ASSERT_TRUE(giant->ragdollTemplate);
    // The scale is read while the giant is alive, because the unit itself may be gone once its
    // body appears.
    const engine::Vector3 scale = giant->transform().lossyScale();
    // Lives are set directly, without an attack, so the death is noticed during the steps that
    // follow.
    giant->lives = 0.0f;
    battle.Step(1.0f / 30.0f);
    battle.Step(1.0f / 30.0f);
    engine::GameObject* body = engine::GameObject::Find("Giant (fallen)");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->tag(), "Untagged");
    EXPECT_FLOAT_EQ(body->transform().localScale().y, scale.y);
    // These 270 steps are nine simulated seconds, by the end of which the body must have been
    // removed.
    for (int i = 0; i < 30 * 9; ++i)
        battle.Step(1.0f / 30.0f);
    EXPECT_FALSE(engine::GameObject::Find("Giant (fallen)"));
}

} // namespace
} // namespace pinfolk
