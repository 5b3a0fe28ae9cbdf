/*
 * Parses army lists and runs whole battles from them without a screen, checking formation,
 * winners, losses and repeatability. A list such as "Giant:5" becomes an ArmySpec, goes into
 * BattleSettings with a seed, and Build sets up the battle that Step then advances in small slices
 * of time. Results are read from the battle object and from the static lists in GameModel. Two
 * tests compare complete results for equality, so the simulation must depend on the seed alone and
 * not on chance or on the number of worker threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CastleVisuals.h"
#include "battle/Character.h"
#include "battle/GameSounds.h"
#include "content/BattleSetup.h"
#include "content/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "tests/content/UnitContentFixture.h"

namespace pinfolk {
namespace {

TEST(ArmySpec, ParsesTypeCountLists) {
    std::string error;
    const std::optional<ArmySpec> army = ParseArmySpec("Giant:5, Archer:10,Giant:1", error);
    ASSERT_TRUE(army) << error;
    // Giant appears twice and stays as two entries in the written order, not merged into 6. The
    // space after a comma is skipped, and the counts add up to 16.
    EXPECT_EQ(*army, (ArmySpec{{UnitType::Giant, 5}, {UnitType::Archer, 10}, {UnitType::Giant, 1}}));
    EXPECT_EQ(UnitCount(*army), 16);
}

TEST(ArmySpec, RejectsWhatItCannotRead) {
    // A trailing comma leaves an empty last item, which is refused like any other without a colon.
    // In the last case each count is acceptable by itself, but together they make 120000, over the
    // limit of 100000.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "an army needs at least one Type:count"},
        {"Gaint:5", "unknown unit type 'Gaint'"},
        {"Random:5", "unknown unit type 'Random'"},
        {"Giant", "'Giant' is not Type:count"},
        {"Giant:5,", "'' is not Type:count"},
        {"Giant:x", "bad count 'x' for Giant"},
        {"Giant:0", "bad count '0' for Giant"},
        {"Giant:-2", "bad count '-2' for Giant"},
        {"Giant:5x", "bad count '5x' for Giant"},
        {"Giant:99999999999", "bad count '99999999999' for Giant"},
        {"Giant:60000,Goblin:60000", "more than 100000 units in one army"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseArmySpec(c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

class BattleTest : public UnitContentTest {
  protected:
    // A function that returns a value cannot use ASSERT, so a bad text is recorded as a failure
    // and an empty army is returned.
    static ArmySpec Army(const char* text) {
        std::string error;
        std::optional<ArmySpec> army = ParseArmySpec(text, error);
        EXPECT_TRUE(army) << error;
        return army.value_or(ArmySpec{});
    }

    // Equality compares every field, including the time as an exact float, so two equal outcomes
    // also ended on the same step.
    struct Outcome {
        BattleWinner winner;
        float time;
        int playerLeft, enemyLeft, playerDead, enemyDead;
        bool operator==(const Outcome&) const = default;
    };

    // May be called several times in one test, because Build starts the shared battle afresh. The
    // loop also stops at the time limit, so a returned outcome does not by itself mean that
    // somebody won.
    Outcome Fight(const char* player, const char* enemy, uint64_t seed = 1, float limit = 120.0f) {
        BattleSettings settings;
        settings.player = Army(player);
        settings.enemy = Army(enemy);
        settings.seed = seed;
        std::string error;
        EXPECT_TRUE(battle.Build(settings, error)) << error;
        while (!battle.over() && battle.time() < limit)
            battle.Step(1.0f / 60.0f);
        return {battle.winner(),    battle.time(),       battle.playerLeft(),
                battle.enemyLeft(), battle.playerDead(), battle.enemyDead()};
    }

    BattleSetup battle;
};

TEST_F(BattleTest, ArmiesStandInFormationOnTheirOwnSidesUntilTheOrder) {
    BattleSettings settings;
    settings.player = Army("Knight:12,Archer:6");
    settings.enemy = Army("Goblin:9");
    std::string error;
    ASSERT_TRUE(battle.Build(settings, error)) << error;
    EXPECT_EQ(battle.playerLeft(), 18);
    EXPECT_EQ(battle.enemyLeft(), 9);
    for (const auto& ref : GameModel::PlayerTroopObjects) {
        EXPECT_LT(ref->transform().position().x, 0.0f);
        EXPECT_FALSE(ref->GetComponent<Character>()->IsEnemy());
        EXPECT_EQ(ref->tag(), "Knight");
    }
    for (const auto& ref : GameModel::EnemyTroopObjects) {
        EXPECT_GT(ref->transform().position().x, 0.0f);
        EXPECT_TRUE(ref->GetComponent<Character>()->IsEnemy());
        EXPECT_EQ(ref->tag(), "Enemy");
        EXPECT_LT(std::abs(ref->transform().position().z), battle.halfWidth());
    }
    // Names are numbered from 0, so the fifth goblin carries a 4.
    EXPECT_EQ(GameModel::EnemyTroopObjects[4]->name(), "EnemyGoblin4");
    // The attack order comes after a short delay: not yet given at 0.1 s, given by 0.3 s.
    battle.Step(0.1f);
    EXPECT_FALSE(battle.ordered());
    EXPECT_TRUE(GameSounds::Instance) << "the scene has its sound bank";
    battle.Step(0.1f);
    battle.Step(0.1f);
    EXPECT_TRUE(battle.ordered());
    EXPECT_EQ(GameModel::PlayerOrder, ArmyOrder::Attack);
    EXPECT_EQ(GameModel::EnemyOrder, ArmyOrder::Attack);
    EXPECT_EQ(battle.Survivors(false), (std::map<std::string, int>{{"Archer", 6}, {"Knight", 12}}));
}

TEST_F(BattleTest, TheStrongerArmyWins) {
    const Outcome giants = Fight("Giant:5", "Goblin:5");
    EXPECT_EQ(giants.winner, BattleWinner::Player);
    EXPECT_EQ(giants.enemyLeft, 0);
    EXPECT_EQ(giants.enemyDead, 5);
    // Dead and living must add up to the five that started, so no giant is lost from the count.
    EXPECT_EQ(giants.playerDead, 5 - giants.playerLeft);
    const Outcome goblins = Fight("Goblin:5", "Giant:5");
    EXPECT_EQ(goblins.winner, BattleWinner::Enemy);
}

TEST_F(BattleTest, ASymmetricBattleEnds) {
    const Outcome outcome = Fight("Knight:6", "Knight:6");
    EXPECT_TRUE(battle.over());
    EXPECT_LT(outcome.time, 120.0f);
    // One side has to be wiped out for the battle to end, which takes at least six deaths.
    EXPECT_GE(outcome.playerDead + outcome.enemyDead, 6);
}

TEST_F(BattleTest, TheSameSeedGivesTheSameBattle) {
    const Outcome first = Fight("Knight:8,Archer:4,Wizard:1", "Goblin:10,Giant:2", 7);
    const Outcome second = Fight("Knight:8,Archer:4,Wizard:1", "Goblin:10,Giant:2", 7);
    EXPECT_EQ(first, second);
    // Other seeds place the units a little differently within their blocks, and the battle goes otherwise.
    int differ = 0;
    // Each comparison adds 1 when the outcome differs. Two of three are enough, since another seed
    // may by chance lead to the same totals.
    for (uint64_t seed : {8, 9, 10})
        differ += Fight("Knight:8,Archer:4,Wizard:1", "Goblin:10,Giant:2", seed) != first;
    EXPECT_GE(differ, 2);
}

TEST_F(BattleTest, ArchersHurtFromRange) {
    BattleSettings settings;
    settings.player = Army("Archer:1");
    settings.enemy = Army("Giant:1");
    std::string error;
    ASSERT_TRUE(battle.Build(settings, error)) << error;
    float farthestHit = 0.0f;
    while (!battle.over() && battle.time() < 30.0f) {
        battle.Step(1.0f / 60.0f);
        engine::GameObject* giant = GameModel::EnemyTroopObjects.front().Get();
        engine::GameObject* archer = GameModel::PlayerTroopObjects.front().Get();
        // A dead unit's handle can be empty, and then there is no distance left to measure.
        if (!giant || !archer) break;
        const Character* target = giant->GetComponent<Character>();
        // Taken once, in the first step where the giant has lost lives, before it can walk closer.
        // If it is never hurt, the value stays 0 and the check fails.
        if (target->lives < target->maxLives && farthestHit == 0.0f)
            farthestHit =
                engine::math::Distance(giant->transform().position(), archer->transform().position());
    }
    EXPECT_GT(farthestHit, 10.0f);
}

TEST_F(BattleTest, WizardsSummonSkeletonsThatFightForThem) {
    BattleSettings settings;
    settings.player = Army("Wizard:1");
    settings.enemy = Army("Giant:1");
    std::string error;
    ASSERT_TRUE(battle.Build(settings, error)) << error;
    int most = 0;
    while (!battle.over() && battle.time() < 12.0f) {
        battle.Step(1.0f / 60.0f);
        // The peak is kept because summoned skeletons may have fallen again by the time the loop
        // ends.
        most = std::max(most, battle.playerLeft());
    }
    EXPECT_GT(most, 1);
    const auto survivors = battle.Survivors(false);
    EXPECT_TRUE(battle.over() || survivors.count("Skeleton") || survivors.count("Wizard"));
    // The dead are counted by side: summoned skeletons that fell are the player's dead, the giant the
    // enemy's, and every unit that joined a side is either alive or dead.
    int alive = 0;
    for (const auto& [type, count] : survivors)
        alive += count;
    EXPECT_EQ(alive, battle.playerLeft());
    // The joined count grows as skeletons are summoned, so it exceeds the single wizard that
    // started.
    EXPECT_EQ(battle.playerDead() + battle.playerLeft(), GameModel::PlayerTroopsJoined);
    EXPECT_GT(GameModel::PlayerTroopsJoined, 1);
    EXPECT_EQ(battle.enemyDead() + battle.enemyLeft(), 1);
}

// Workers change only the speed: one thread and eight fight the same battle, unit for unit, with units that
// fight in reach and from range, summon, march to their post and watch from it.
TEST_F(BattleTest, OneWorkerAndEightFightTheSameBattle) {
    // Holds enough to notice a difference in a single unit: a hash of the positions and the lives
    // of each survivor in list order.
    struct Result {
        BattleWinner winner;
        float time;
        uint64_t positions;
        std::vector<float> lives;
        int defending;
        bool operator==(const Result&) const = default;
    };
    auto fight = [this](int workers) {
        engine::Workers::Get().SetThreads(workers);
        BattleSettings settings;
        settings.player = Army("Knight:12,Archer:6,Wizard:2");
        settings.enemy = Army("Goblin:12,Archer:6,Giant:2");
        settings.seed = 5;
        std::string error;
        EXPECT_TRUE(battle.Build(settings, error)) << error;
        auto* castle = engine::GameObject::Create("Enemy castle");
        auto* post = engine::GameObject::Create("DefensePosOpponent", &castle->transform());
        // The post lies 8 units inside the end of the field on the enemy's side, giving the
        // defenders somewhere to march to.
        post->transform().set_position({battle.halfLength() - 8.0f, 0.0f, 0.0f});
        castle->AddComponent<EnemyCastleVisuals>()->DefensePosOpponent = &post->transform();
        Result result{};
        bool defended = false;
        while (!battle.over() && battle.time() < 60.0f) {
            battle.Step(1.0f / 60.0f);
            // The order to defend is given once, well after both armies were sent to attack, so
            // units have to break off and walk back.
            if (!defended && battle.time() > 1.0f) {
                GameModel::EnemyDefend();
                defended = true;
            }
            // Adds up over the steps: two units watching for three steps count as 6. A difference
            // in when units reach their post therefore shows as well.
            for (const auto& ref : GameModel::Characters)
                if (const Character* unit = ref.Get();
                    unit && unit->behaviourAction == &Character::DefendWatch)
                    ++result.defending;
        }
        result.winner = battle.winner();
        result.time = battle.time();
        result.positions = battle.PositionHash();
        // Units that are gone are left out, so the length of this list is the number of survivors.
        for (const auto& ref : GameModel::Characters)
            if (const Character* unit = ref.Get()) result.lives.push_back(unit->lives);
        return result;
    };
    // The worker pool is shared with other tests, so its thread count is saved here and put back
    // before the checks.
    const int threads = engine::Workers::Get().threads();
    const Result one = fight(1);
    const Result eight = fight(8);
    engine::Workers::Get().SetThreads(threads);
    EXPECT_GT(one.defending, 0) << "some of the enemy watched from their post";
    // A fight that merely ran into the 60 s limit fails here, so the comparison covers a battle
    // fought to its end.
    EXPECT_NE(one.winner, BattleWinner::None);
    EXPECT_TRUE(one == eight) << "one thread: " << one.time << " s, " << one.lives.size()
                              << " left; eight: " << eight.time << " s, " << eight.lives.size() << " left";
}

} // namespace
} // namespace pinfolk
