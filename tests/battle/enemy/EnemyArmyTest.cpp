/*
 * Checks two sources of enemy units: spawn points that create a unit of their type shortly after
 * their first frame, and a builder that buys units with gold when its timer expires and sends the
 * army to attack. Both add to the static lists of GameModel, so results depend on what is
 * registered there at the time. The first frame of either component empties those lists, so
 * placeholders meant to count must be added after it. Tests advance time in frames or call
 * SpawnUnit and ChooseNextUnit directly, then read lists, fields and log lines.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/EnemySpawnPoint.h"
#include "battle/EnemySpawner.h"
#include "battle/UnitColors.h"
#include "battle/UnitsRegistry.h"
#include "content/Battlefield.h"
#include "content/UnitTemplates.h"
#include "engine/core/Time.h"
#include "tests/battle/BattleFixture.h"

namespace pinfolk::test {
namespace {

// Test units behind every "Units/<Type>" path, and helpers to make spawn points and the spawner.
class EnemyArmyTest : public BattleFixture {
  protected:
    // UnitsRegistry::Init has to come before the loop that reads UnitsInfo. The GameModel values
    // are static and would otherwise carry over from an earlier test. Level 0 without added
    // features means no extra units, and location 1 avoids the doubled build times of location 0.
    void SetUp() override {
        BattleFixture::SetUp();
        UnitsRegistry::Init();
        GameModel::SetLevel(0);
        GameModel::SetAddedFeatures(false);
        GameModel::LocationIndex = 1;
        GameModel::EnemyMiners.clear();
        GameModel::PlayerMiners.clear();
        Ground(400.0f);
        // The factories run later, when a unit is loaded, so each one keeps its own copy of the
        // type instead of referring to the loop variable.
        for (const auto& [type, info] : UnitsRegistry::UnitsInfo)
            engine::Resources::Register(info.resourcePath(), [type = type] {
                Character* unit = MakeUnit({0, 0, 0}, false);
                unit->UnitType = type;
                unit->gameObject().AddComponent<UnitColors>();
                return &unit->gameObject();
            });
    }

    // The point's start waits for the next frame, so the type can still be set after AddComponent.
    // Tests that call SpawnUnit directly need no frame before it.
    static EnemySpawnPoint* Point(UnitType type, const engine::Vector3& at = {50, 0, 0}) {
        auto* go = engine::GameObject::Create("EnemySpawnPoint");
        go->transform().set_position(at);
        go->transform().set_eulerAngles({0, -90, 0});
        auto* point = go->AddComponent<EnemySpawnPoint>();
        point->_unitType = type;
        return point;
    }

    // Placeholders that count as registered enemy units.
    static void FillEnemies(int count) {
        // The placeholders have no Character, so EnemyUnits skips them, while the cap, the number
        // in a unit's name and the attack threshold still count them.
        for (int i = 0; i < count; ++i)
            GameModel::AddEnemyTroop(engine::GameObject::Create("Placeholder")->transform());
    }

    static std::vector<Character*> EnemyUnits() {
        std::vector<Character*> out;
        for (const auto& unit : GameModel::EnemyTroops)
            if (unit)
                if (auto* c = unit->GetComponent<Character>()) out.push_back(c);
        return out;
    }
};

TEST_F(EnemyArmyTest, SpawnPointCreatesANamedTaggedScaledEnemyOfItsType) {
    Point(UnitType::Giant, {50, 0, 10});
    Frame(); // starts: the lists are emptied, the spawn is scheduled within 0.1 s
    EXPECT_EQ(GameModel::EnemyOrder, ArmyOrder::Defend);
    // Added after the start frame, which would have emptied the list again. The number in a name
    // is the count before the unit joins: four placeholders give EnemyGiant4, and the list then
    // holds five.
    FillEnemies(4);
    Run(0.2f);

    ASSERT_EQ(GameModel::EnemyTroops.size(), 5u);
    Character* giant = EnemyUnits().at(0);
    EXPECT_EQ(giant->gameObject().name(), "EnemyGiant4");
    EXPECT_EQ(giant->tag(), "Enemy");
    EXPECT_TRUE(giant->IsEnemy());
    EXPECT_TRUE(giant->GetComponent<UnitColors>()->IsEnemy);
    EXPECT_FLOAT_EQ(giant->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(giant->transform().localScale().y, 2.0f);
    EXPECT_NEAR(giant->transform().eulerAngles().y, 270.0f, 0.01f);
}

// Miner types make no miner at a spawn point: SpawnUnit writes Goblin into _unitType, and the
// resource path and the name follow the replaced type.
TEST_F(EnemyArmyTest, MountedUnitsAreScaledLessAndMinersBecomeGoblins) {
    struct Case {
        UnitType type, created;
        float scale;
    };
    for (const Case& c : {Case{UnitType::Cavalry, UnitType::Cavalry, 1.7f},
                          Case{UnitType::GoblinCavalry, UnitType::GoblinCavalry, 1.7f},
                          Case{UnitType::GoldMiner, UnitType::Goblin, 2.0f},
                          Case{UnitType::GoldMinerAlien, UnitType::Goblin, 2.0f}}) {
        SCOPED_TRACE(std::string(UnitTypeName(c.type)));
        // Emptied for each case because the name ends in the list's count; otherwise the second
        // unit would be numbered 1.
        GameModel::EnemyTroops.clear();
        GameModel::EnemyTroopObjects.clear();
        EnemySpawnPoint* point = Point(c.type);
        point->SpawnUnit();
        EXPECT_EQ(point->_unitType, c.created);
        ASSERT_TRUE(point->nextUnit);
        EXPECT_EQ(point->nextUnit->resourcePath(), "Units/" + std::string(UnitTypeName(c.created)));
        ASSERT_EQ(EnemyUnits().size(), 1u);
        EXPECT_FLOAT_EQ(EnemyUnits()[0]->transform().localScale().z, c.scale);
        EXPECT_EQ(EnemyUnits()[0]->gameObject().name(), "Enemy" + std::string(UnitTypeName(c.created)) + "0");
    }
}

TEST_F(EnemyArmyTest, LaterSpawnsOfOnePointStandThreeApartAlongX) {
    EnemySpawnPoint* point = Point(UnitType::Goblin, {40, 0, 7});
    point->SpawnUnit();
    point->SpawnUnit();
    point->SpawnUnit();
    const auto units = EnemyUnits();
    ASSERT_EQ(units.size(), 3u);
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_NEAR(units[i]->transform().position().x, 40.0f + 3.0f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(units[i]->transform().position().z, 7.0f, 1e-4f);
    }
    EXPECT_EQ(point->spawnCount, 3);
    EXPECT_EQ(units[2]->gameObject().name(), "EnemyGoblin2");
}

// The limit is compared with the count before the spawn, and 90 still passes, so the list grows to
// 91. With 91 registered, nothing is added and the point marks its object for destruction.
TEST_F(EnemyArmyTest, NinetyUnitsAreTheCap) {
    for (int registered : {90, 91}) {
        SCOPED_TRACE(registered);
        GameModel::EnemyTroops.clear();
        GameModel::EnemyTroopObjects.clear();
        FillEnemies(registered);
        EnemySpawnPoint* point = Point(UnitType::Goblin);
        point->SpawnUnit();
        const bool created = registered == 90;
        EXPECT_EQ(GameModel::EnemyTroops.size(), static_cast<size_t>(registered + (created ? 1 : 0)));
        EXPECT_EQ(point->gameObject().IsBeingDestroyed(), !created);
        // The frame comes after the checks because a point's start empties the lists they read.
        Frame();
    }
}

TEST_F(EnemyArmyTest, RandomPointsDrawOneTypeFromThePoolOrRemoveThemselves) {
    std::vector<EnemySpawnPoint*> points;
    for (int i = 0; i < 60; ++i)
        points.push_back(Point(UnitType::Random, {50.0f, 0.0f, static_cast<float>(i) * 4.0f}));
    Run(0.2f);
    // With a chance of 0.7 for each of the 60 points, 42 units are expected, with a standard
    // deviation of sqrt(60 x 0.7 x 0.3), about 3.5. Both bounds lie more than three deviations
    // away, so a failure by bad luck is rare.
    const size_t created = GameModel::EnemyTroops.size();
    // 30 % of the points give up.
    EXPECT_GT(created, 30u);
    EXPECT_LT(created, 55u);
    for (Character* unit : EnemyUnits())
        EXPECT_NE(
            std::find(UnitsRegistry::DefaultUnits.begin(), UnitsRegistry::DefaultUnits.end(), unit->UnitType),
            UnitsRegistry::DefaultUnits.end());
    // Points that created a unit keep the type they drew; a second spawn repeats it.
    std::vector<engine::Ref<EnemySpawnPoint>> kept;
    for (EnemySpawnPoint* p : engine::FindObjectsOfType<EnemySpawnPoint>())
        kept.push_back(p);
    ASSERT_FALSE(kept.empty());
    EnemySpawnPoint& survivor = *kept.front();
    ASSERT_NE(survivor._unitType, UnitType::Random);
    const UnitType drawn = survivor._unitType;
    survivor.SpawnUnit();
    EXPECT_EQ(survivor._unitType, drawn);
    EXPECT_EQ(survivor.spawnCount, 2);
}

TEST_F(EnemyArmyTest, ExtraUnitsComeOnlyWithTheAddedFeaturesAtHighLevels) {
    struct Case {
        int level;
        bool features;
    };
    // The chances of the rule: one test against level x 0.003 from level 23, a second from 51, and two
    // against level x 0.001 from 61; the expected extras of a point and their variance follow from them.
    auto expected = [](int level, bool features) {
        // Each entry is the probability of one extra unit; the draws are independent, so means and
        // variances add up. Level 200 gives 0.4 twice and 0.8 twice: mean 2.4, variance 0.24 +
        // 0.24 + 0.16 + 0.16 = 0.8.
        std::vector<double> chances;
        const double high = std::max(0.0, 1.0 - level * 0.003), low = std::max(0.0, 1.0 - level * 0.001);
        if (features && level >= 23) chances.push_back(high);
        if (features && level >= 51) chances.push_back(high);
        if (features && level >= 61) chances.insert(chances.end(), {low, low});
        double mean = 0, variance = 0;
        for (double p : chances) {
            mean += p;
            variance += p * (1 - p);
        }
        return std::pair{mean, variance};
    };
    for (const Case c :
         {Case{22, true}, Case{70, false}, Case{23, true}, Case{51, true}, Case{61, true}, Case{200, true}}) {
        SCOPED_TRACE(c.level);
        // Many armies of 15 points (below the cap of 90 units), so that a wrong factor shows in the mean.
        constexpr int kArmies = 6, kPoints = 15;
        int extras = 0;
        for (int army = 0; army < kArmies; ++army) {
            engine::World::Reset();
            Ground(400.0f);
            GameModel::SetLevel(c.level);
            GameModel::SetAddedFeatures(c.features);
            engine::LogCapture log;
            for (int i = 0; i < kPoints; ++i)
                Point(UnitType::Goblin, {50.0f, 0.0f, static_cast<float>(i) * 5.0f});
            Run(0.2f);
            const int these =
                static_cast<int>(std::count(log.Lines().begin(), log.Lines().end(), "SpawnAdditionalUnit"));
            // One unit per point plus the logged extras must all be listed. A point makes at most
            // five, so an army stays at 75 or fewer and the cap can't swallow an extra and distort
            // the mean.
            ASSERT_EQ(GameModel::EnemyTroops.size(), static_cast<size_t>(kPoints + these));
            for (EnemySpawnPoint* p : engine::FindObjectsOfType<EnemySpawnPoint>())
                EXPECT_LE(p->spawnCount, 5);
            extras += these;
        }
        const auto [mean, variance] = expected(c.level, c.features);
        const double n = kArmies * kPoints;
        // Four standard deviations of the mean of n points, and never less than a twentieth of an extra.
        const double tolerance = std::max(0.05, 4.0 * std::sqrt(variance / n));
        EXPECT_NEAR(extras / n, mean, tolerance);
    }
}

// ---- the gold-driven builder ----

class EnemySpawnerTest : public EnemyArmyTest {
  protected:
    // The gate is created and tagged before the spawner is added, because _spawnPos must be set as
    // soon as AddComponent returns. _unitTypes is filled after that, but before the first frame.
    EnemySpawner* MakeSpawner() {
        auto* gate = engine::GameObject::Create("Gate");
        gate->set_tag("Enemy spawn position");
        gate->transform().set_position({80, 0, 5});
        gate->transform().set_eulerAngles({0, -90, 0});
        auto* spawner = engine::GameObject::Create("EnemySpawner")->AddComponent<EnemySpawner>();
        spawner->_unitTypes = {UnitType::Giant, UnitType::Archer};
        return spawner;
    }
    static int Attacks(const engine::LogCapture& log) {
        return static_cast<int>(std::count(log.Lines().begin(), log.Lines().end(), "A.I. Attack~!!"));
    }
};

TEST_F(EnemySpawnerTest, StartsWithItsGoldAndAMinerAndPutsTheArmyOnDefend) {
    FillEnemies(3);
    GameModel::EnemyOrder = ArmyOrder::Attack;
    // Gold is static and may hold a leftover from an earlier battle; the start has to set it to
    // 100 whatever it was.
    EnemySpawner::Gold = -20.0f;
    EnemySpawner* spawner = MakeSpawner();
    EXPECT_TRUE(engine::GameObject::Find("Enemies"));
    EXPECT_TRUE(spawner->_spawnPos);
    const uint64_t version = GameModel::UnitListsVersion;
    Frame();
    EXPECT_EQ(EnemySpawner::Instance, spawner);
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f);
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    // A copy of the lists taken before knows it is stale.
    EXPECT_NE(GameModel::UnitListsVersion, version);
    EXPECT_EQ(GameModel::EnemyOrder, ArmyOrder::Defend);
    EXPECT_EQ(spawner->nextType, UnitType::GoldMiner);
    EXPECT_FLOAT_EQ(spawner->_additionalGoldMinerChance, 0.8f);
    // 7 to 14 s, plus the miner's 6, less the first frame.
    EXPECT_GE(spawner->buildTimer, 12.9f);
    EXPECT_LE(spawner->buildTimer, 20.0f);
}

TEST_F(EnemySpawnerTest, BuildsAtTheGatePaysAndListsTheUnit) {
    EnemySpawner* spawner = MakeSpawner();
    Frame();
    spawner->buildTimer = 0.001f;
    Frame();
    ASSERT_EQ(GameModel::EnemyTroops.size(), 1u);
    Character* miner = EnemyUnits().at(0);
    EXPECT_EQ(miner->UnitType, UnitType::GoldMiner);
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f - 45.0f);
    EXPECT_TRUE(miner->IsEnemy());
    EXPECT_EQ(miner->resourceGate.Get(), spawner->_spawnPos.Get());
    EXPECT_EQ(miner->transform().parent(), &spawner->enemiesRoot->transform());
    EXPECT_NEAR(miner->transform().position().x, 80.0f, 1e-3f);
    EXPECT_FLOAT_EQ(miner->transform().lossyScale().x, 2.0f);
    // Listed as a miner too, so that the builder stops at four.
    EXPECT_EQ(GameModel::EnemyMiners.size(), 1u);
    EXPECT_GT(spawner->buildTimer, 7.0f);
}

TEST_F(EnemySpawnerTest, SpendsBelowZeroOnceAndThenOnlyWaits) {
    EnemySpawner* spawner = MakeSpawner();
    Frame();
    // What stops the builder is gold below zero, not a price it can't meet: with 10 it still buys
    // the miner for 45 and ends at -35. After that an expired timer is drawn anew, but nothing is
    // built or paid.
    EnemySpawner::Gold = 10.0f;
    spawner->buildTimer = 0.001f;
    Frame();
    EXPECT_EQ(GameModel::EnemyTroops.size(), 1u);
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, -35.0f);
    for (int i = 0; i < 3; ++i) {
        spawner->buildTimer = 0.001f;
        Frame();
        EXPECT_GT(spawner->buildTimer, 7.0f) << "the timer still advances";
    }
    EXPECT_EQ(GameModel::EnemyTroops.size(), 1u);
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, -35.0f);
}

TEST_F(EnemySpawnerTest, ChoosesItsOwnTypesOnceItHasFourMinersAndAlienMinersAtLevelTwo) {
    EnemySpawner* spawner = MakeSpawner();
    Frame();
    GameModel::SetLevel(2);
    spawner->ChooseNextUnit();
    EXPECT_EQ(spawner->nextType, UnitType::GoldMinerAlien);
    EXPECT_EQ(spawner->nextUnit->cost(), 45);

    for (int i = 0; i < 4; ++i)
        GameModel::EnemyMiners.push_back(&engine::GameObject::Create("Miner")->transform());
    // At 1 the chance can't be what keeps miners out, so the four listed ones must explain the
    // choice from _unitTypes.
    spawner->_additionalGoldMinerChance = 1.0f;
    for (int i = 0; i < 20; ++i) {
        spawner->ChooseNextUnit();
        EXPECT_TRUE(spawner->nextType == UnitType::Giant || spawner->nextType == UnitType::Archer);
    }
    // A dead miner no longer counts.
    engine::DestroyImmediate(&GameModel::EnemyMiners.back()->gameObject());
    spawner->ChooseNextUnit();
    EXPECT_EQ(spawner->nextType, UnitType::GoldMinerAlien);
}

TEST_F(EnemySpawnerTest, FirstBattleBuildsAtHalfSpeed) {
    EnemySpawner* spawner = MakeSpawner();
    Frame();
    // Set after the start, so just the timers drawn by ChooseNextUnit are checked. With no miner
    // listed the next unit is a miner: 7 to 14 s plus its 6 s, doubled, is 26 to 40 s.
    GameModel::LocationIndex = 0;
    for (int i = 0; i < 20; ++i) {
        spawner->ChooseNextUnit();
        EXPECT_GE(spawner->buildTimer, 2.0f * 13.0f);
        EXPECT_LE(spawner->buildTimer, 2.0f * 20.0f);
    }
}

TEST_F(EnemySpawnerTest, AttacksAtTheFirstExpiryAfterTheIntervalAndNotAgainForAnother25Seconds) {
    engine::LogCapture log;
    EnemySpawner* spawner = MakeSpawner();
    Frame();
    // Keeps the timer from expiring during the 25.5 s. An attack is decided at an expiry, so none
    // is ordered although the interval has passed and four units stand ready.
    spawner->buildTimer = 1e9f;
    FillEnemies(4);
    EnemySpawner::Gold = -1.0f; // builds nothing, so the army stays at four
    Run(25.5f, 0.25f);
    EXPECT_EQ(Attacks(log), 0);
    GameModel::EnemyOrder = ArmyOrder::Defend;
    spawner->buildTimer = 0.001f;
    Frame();
    EXPECT_EQ(Attacks(log), 1);
    EXPECT_EQ(GameModel::EnemyOrder, ArmyOrder::Attack);
    EXPECT_NEAR(spawner->lastAttackTime, engine::Time::timeSinceLevelLoad(), 1e-4f);

    Run(20.0f, 0.25f); // the build timers run out now and then; no second order yet
    spawner->buildTimer = 0.001f;
    Frame();
    EXPECT_EQ(Attacks(log), 1);
    // Together with the 20 s before, this makes 26 s since the first order, so the next expiry may
    // attack again.
    Run(6.0f, 0.25f);
    spawner->buildTimer = 0.001f;
    Frame();
    EXPECT_EQ(Attacks(log), 2);
}

TEST_F(EnemySpawnerTest, ThreeUnitsNeverAttack) {
    engine::LogCapture log;
    EnemySpawner* spawner = MakeSpawner();
    Frame();
    FillEnemies(3);
    EnemySpawner::Gold = -1.0f;
    // Eighty seconds hold the 25 s interval three times over and each round forces an expiry, so
    // the missing fourth unit is what holds the attack back.
    for (int i = 0; i < 8; ++i) {
        Run(10.0f, 0.25f);
        spawner->buildTimer = 0.001f;
        Frame();
    }
    EXPECT_EQ(Attacks(log), 0);
    EXPECT_EQ(GameModel::EnemyOrder, ArmyOrder::Defend);
}

TEST_F(EnemySpawnerTest, WithTheRealTemplatesItBuildsMinersAtTheEnemyGate) {
    ASSERT_TRUE(RegisterUnitContent());
    ASSERT_TRUE(RegisterBattlefieldContent());
    engine::Instantiate(engine::Resources::Load("Backgrounds/Background0"));
    engine::Instantiate(engine::Resources::Load("EnemyCastles/EnemyCastle0"));
    // Added after the castle, since the spawner needs its gate at creation and this test makes
    // none itself.
    auto* spawner = engine::GameObject::Create("EnemySpawner")->AddComponent<EnemySpawner>();
    spawner->_unitTypes = {UnitType::Goblin};
    ASSERT_TRUE(spawner->_spawnPos);
    const engine::Vector3 gate = spawner->_spawnPos->transform().position();
    // At location 1 a miner takes 13 to 20 s, so two are finished after 40 s at the latest and a
    // fourth can't come before 52 s. The limit of four miners is therefore not reached, and no
    // Goblin is built.
    Run(45.0f, 0.05f);
    const auto units = EnemyUnits();
    ASSERT_GE(units.size(), 2u);
    EXPECT_LT(EnemySpawner::Gold, 100.0f - 45.0f);
    for (Character* unit : units) {
        EXPECT_EQ(unit->UnitType, UnitType::GoldMiner);
        EXPECT_TRUE(unit->IsEnemy());
        EXPECT_EQ(unit->resourceGate.Get(), spawner->_spawnPos.Get());
        EXPECT_LT(engine::math::Distance(unit->transform().position(), gate), 60.0f);
    }
}

} // namespace
} // namespace pinfolk::test
