/*
 * Checks gold piles, the objects that scatter, remove and display gold, and the legacy unit
 * CharacterAAA as miner and as fighter. A pile lists itself in GameModel::GoldResources; a miner
 * picks a listed pile, digs until its bucket is full, walks to its gate and is paid into
 * GameModel::Gold. The later tests follow the same unit against castles and other troops. The
 * lists, the gold and the army order are static, so SetUp resets them, and a new object needs a
 * frame to start before its state can be checked.
 */
#include "../BattleFixture.h"

#include "battle/Castle.h"
#include "battle/CharacterAAA.h"
#include "battle/GoldResource.h"
#include "engine/core/Resources.h"

namespace pinfolk::test {
namespace {

class GoldMiningTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GameModel::GoldResources.clear();
        GameModel::PlayerMiners.clear();
        GameModel::EnemyMiners.clear();
        GameModel::Gold = 0;
        GameModel::PlayerOrder = ArmyOrder::Defend;
        Ground(400.0f);
    }
    // The lists are static and outlive the objects of a test, so they are emptied before the base
    // fixture tears down.
    void TearDown() override {
        GameModel::GoldResources.clear();
        GameModel::PlayerMiners.clear();
        BattleFixture::TearDown();
    }

    // A started pile with `left` gold and a container to watch.
    static GoldResource* Pile(const engine::Vector3& at, float left) {
        // The frame has to come before `left` is written, because the pile's start draws a random
        // amount and would overwrite it. UpdateScale then brings the container in line with the
        // new amount. The frame also advances whatever else exists, so tests place piles before
        // units.
        auto* go = engine::GameObject::Create("Gold");
        go->transform().set_position(at);
        auto* ore = engine::GameObject::Create("Ore", &go->transform());
        auto* pile = go->AddComponent<GoldResource>();
        pile->_container = &ore->transform();
        Frame();
        pile->_resourceRemaining = left;
        pile->UpdateScale();
        return pile;
    }

    // A legacy unit built as the unit builders build one, not yet listed.
    static CharacterAAA* Legacy(const engine::Vector3& at, bool miner, bool enemy = false) {
        // The miner flag and the side are set before the first frame, which is when the unit
        // enters the lists and picks what to do.
        auto* go = engine::GameObject::Create(miner ? "Miner" : "Legacy");
        go->transform().set_position(at);
        go->AddComponent<engine::NavMeshAgent>();
        auto* health = engine::GameObject::Create("Health", &go->transform());
        auto* bar = engine::GameObject::Create("Healthbar", &health->transform());
        bar->AddComponent<engine::RectTransform>();
        bar->AddComponent<engine::Slider>();
        auto* unit = go->AddComponent<CharacterAAA>();
        unit->lives = 100.0f;
        unit->damage = 10.0f;
        unit->minAttackDistance = 30.0f;
        unit->_goldCollector = miner;
        if (enemy) unit->SetIsEnemy();
        return unit;
    }

    static engine::GameObject* CastlePiece(const engine::Vector3& at, const char* tag, float size) {
        auto* go = engine::GameObject::Create("Castle piece");
        go->transform().set_position(at);
        go->set_tag(tag);
        auto* castle = go->AddComponent<Castle>();
        castle->lives = 1000.0f;
        castle->size = size;
        return go;
    }
};

TEST_F(GoldMiningTest, PileKeepsFullSizeAboveOneThenShrinksAndIsUnlistedWhenDugOut) {
    GoldResource* pile = Pile({0, 0, 0}, 1.3f);
    auto* ore = pile->_container.Get();
    ASSERT_EQ(GameModel::GoldResources.size(), 1u);
    // These 1740 digs may take no more than 0.3 of the 1.3 in all, because the container starts to
    // shrink once less than 1 is left.
    for (int i = 0; i < 29 * 60; ++i) {
        pile->CollectResource();
        Frame();
    }
    EXPECT_FLOAT_EQ(ore->localScale().x, 1.0f);
    pile->_resourceRemaining = 0.5f;
    pile->UpdateScale();
    // The value fits a straight line from 0.3 for an empty pile to 1 for an amount of 1: 0.3 + 0.7
    // x 0.5 = 0.65.
    EXPECT_NEAR(ore->localScale().x, 0.65f, 1e-5f);

    // Little enough for a single dig to finish the pile. It leaves the list within that call,
    // while the object itself lasts until the frame below, so a second call on it is still valid
    // here.
    pile->_resourceRemaining = 0.00001f;
    pile->CollectResource();
    EXPECT_TRUE(GameModel::GoldResources.empty());
    EXPECT_TRUE(pile->IsUsedUp());
    // A second miner digging in the same frame finds nothing left and destroys nothing twice.
    pile->CollectResource();
    Frame();
    EXPECT_FALSE(engine::GameObject::Find("Gold"));
}

TEST_F(GoldMiningTest, StartedPileHoldsBetweenPointThreeAndOnePointThree) {
    for (int i = 0; i < 20; ++i) {
        auto* go = engine::GameObject::Create("Gold");
        auto* pile = go->AddComponent<GoldResource>();
        Frame();
        EXPECT_GE(pile->_resourceRemaining, 0.3f);
        EXPECT_LE(pile->_resourceRemaining, 1.3f);
    }
    EXPECT_EQ(GameModel::GoldResources.size(), 20u);
}

TEST_F(GoldMiningTest, RemoverClearsPilesStrictlyNearerThanItsDistance) {
    Pile({4.9f, 0, 0}, 1.0f);
    Pile({0, 0, -4.0f}, 1.0f);
    GoldResource* kept = Pile({5.0f, 0, 0}, 1.0f);
    // The remover stands at the origin with its default distance of 5, so the piles at 4.9 and 4
    // go and the one at exactly 5 stays. The piles must be listed before its first frame.
    auto* remover = engine::GameObject::Create("Gate");
    remover->AddComponent<RemoveCloseGold>();
    Frame();
    ASSERT_EQ(GameModel::GoldResources.size(), 1u);
    EXPECT_EQ(GameModel::GoldResources[0].Get(), kept);
}

TEST_F(GoldMiningTest, FieldScattersEightPilesInItsSquare) {
    engine::Resources::Register(GoldResource::kTemplatePath, [] {
        auto* go = engine::GameObject::Create("Gold0");
        go->AddComponent<GoldResource>();
        return go;
    });
    auto* field = engine::GameObject::Create("Gold field");
    field->transform().set_position({100, 0, 50});
    field->AddComponent<GoldField>()->spawnRadius = 20.0f;
    // Two frames are needed: the field starts in the first and creates the piles, which start in
    // the second.
    Frame();
    Frame();
    ASSERT_EQ(GameModel::GoldResources.size(), 8u);
    for (const auto& ref : GameModel::GoldResources) {
        const engine::Vector3 p = ref->transform().position();
        // The two axes are checked apart because the area is a square: a pile in a corner, 20 away
        // on both, is about 28 from the centre and still allowed.
        EXPECT_LE(std::abs(p.x - 100.0f), 20.0f);
        EXPECT_LE(std::abs(p.z - 50.0f), 20.0f);
    }
}

TEST_F(GoldMiningTest, BucketLevelsAreClamped) {
    auto* go = engine::GameObject::Create("Bucket");
    auto* fill = engine::GameObject::Create("Fill", &go->transform());
    auto* bucket = go->AddComponent<ResourceBucketVisuals>();
    bucket->_fill = &fill->transform();
    bucket->_posFull = {0, 1, 0};
    bucket->_scaleEmpty = {0, 0, 0};
    bucket->_scaleFull = {2, 2, 2};
    // The position runs from 0 to 1 and the scale from 0 to 2, so 0.5 shows as 0.5 and 1.0. Values
    // beyond either end stop at that end.
    for (auto [p, shown] : {std::pair{1.5f, 1.0f}, {0.5f, 0.5f}, {-1.0f, 0.0f}}) {
        bucket->SetFillPercent(p);
        EXPECT_FLOAT_EQ(fill->transform().localPosition().y, shown) << p;
        EXPECT_FLOAT_EQ(fill->transform().localScale().x, 2.0f * shown) << p;
    }
}

TEST_F(GoldMiningTest, MinerDigsOnlyWhenStrictlyNearerThanFour) {
    for (float distance : {3.99f, 4.0f}) {
        SCOPED_TRACE(distance);
        // The pile of the previous round still stands in the world; taking it off the list is
        // enough to hide it from the next miner.
        GameModel::GoldResources.clear();
        Pile({distance, 0, 0}, 1.0f);
        CharacterAAA* miner = Legacy({0, 0, 0}, true);
        Frame();
        EXPECT_EQ(miner->Doing(&CharacterAAA::Dig), distance < 4.0f);
        EXPECT_EQ(miner->Doing(&CharacterAAA::MoveToGold), distance >= 4.0f);
        engine::DestroyImmediate(&miner->gameObject());
    }
}

TEST_F(GoldMiningTest, FullLoadGoesToTheGateAndIsPaidThere) {
    Pile({2, 0, 0}, 1.0f);
    auto* gate = engine::GameObject::Create("Gate");
    gate->transform().set_position({-30, 0, 0});
    CharacterAAA* miner = Legacy({0, 0, 0}, true);
    // Given before the first frame, in which a miner without a gate would take the one of its
    // castle.
    miner->SetResourceGatePosition(gate);
    Frame();
    ASSERT_TRUE(miner->Doing(&CharacterAAA::Dig));
    // Orders pass a miner by.
    GameModel::PlayerAttack();
    GameModel::PlayerDefend();
    EXPECT_TRUE(miner->Doing(&CharacterAAA::Dig));

    // A full load takes 10 s of digging, so the miner is still at it after 9.8 s and on its way
    // 0.2 s later.
    Run(9.8f);
    EXPECT_TRUE(miner->Doing(&CharacterAAA::Dig));
    Run(0.2f);
    EXPECT_TRUE(miner->Doing(&CharacterAAA::MoveToGate));
    EXPECT_FLOAT_EQ(miner->bucketFill, 1.0f);
    Run(20.0f);
    EXPECT_GE(GameModel::Gold, CharacterAAA::kLoadMin);
    EXPECT_LE(GameModel::Gold, CharacterAAA::kLoadMax);
    EXPECT_TRUE(miner->_goldCollector);
}

TEST_F(GoldMiningTest, MinerWithoutGateTurnsFighterAfterOneLoad) {
    Castles({-50, 0, 0}, {50, 0, 0});
    Pile({2, 0, 0}, 1.0f);
    CharacterAAA* miner = Legacy({0, 0, 0}, true);
    // Long enough for one full load. With nowhere to deliver it, the miner drops its collector
    // flag, and the load is not credited to the player's gold.
    Run(10.0f);
    EXPECT_FALSE(miner->_goldCollector);
    EXPECT_EQ(GameModel::Gold, 0);
}

TEST_F(GoldMiningTest, MinerTakesItsCastleGateWhenNoneWasGiven) {
    auto* castle = engine::GameObject::Create("Player castle");
    auto* gate = engine::GameObject::Create("GatePosPlayer", &castle->transform());
    castle->AddComponent<PlayerCastleVisuals>()->GatePosPlayer = &gate->transform();
    Frame();
    CharacterAAA* miner = Legacy({10, 0, 0}, true);
    Frame();
    EXPECT_EQ(miner->resourceGate.Get(), gate);
}

TEST_F(GoldMiningTest, TwoMinersOnAPileThatRunsOutBothMoveOn) {
    // A handle: the used-up pile is removed, and must not be read once freed.
    const engine::Ref<GoldResource> first = Pile({2, 0, 0}, 0.0001f);
    GoldResource* second = Pile({-10, 0, 0}, 1.0f);
    CharacterAAA* a = Legacy({0, 0, 0.5f}, true);
    CharacterAAA* b = Legacy({0, 0, -0.5f}, true);
    // In this frame both miners choose the pile, about 2.06 away, without digging yet. In the
    // next, one dig uses it up and the other miner finds it empty. The two frames after that let
    // both turn to the second pile.
    Frame();
    ASSERT_TRUE(a->Doing(&CharacterAAA::Dig) && b->Doing(&CharacterAAA::Dig));
    Frame();
    EXPECT_TRUE(!first || first->IsUsedUp());
    EXPECT_EQ(GameModel::GoldResources.size(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(a->_targetGoldResource.Get(), second);
    EXPECT_EQ(b->_targetGoldResource.Get(), second);
}

TEST_F(GoldMiningTest, CastleIsHitFromItsStoppingDistancePlusSizeOnly) {
    for (float distance : {11.0f, 11.01f}) {
        SCOPED_TRACE(distance);
        engine::World::Reset();
        Ground(400.0f);
        GameModel::PlayerOrder = ArmyOrder::Attack;
        engine::GameObject* piece = CastlePiece({distance, 0, 0}, "Enemy Castle", 5.0f);
        CharacterAAA* unit = Legacy({0, 0, 0}, false);
        unit->castleStoppingDistance = 2.0f;
        // The first frame turns the stopping distance of 2 into 6. With the castle's size of 5
        // that makes a reach of 11, which still hits, while 11.01 does not.
        Frame();
        EXPECT_FLOAT_EQ(unit->castleStoppingDistance, 6.0f);
        Frame();
        EXPECT_EQ(piece->GetComponent<Castle>()->lives < 1000.0f, distance <= 11.0f);
    }
}

TEST_F(GoldMiningTest, StartCastleChangesOnlyForOneMoreThanFifteenNearer) {
    // With pieces at 100 and 90 the unit keeps the one at 100, as a gain of 10 is too small. At 84
    // the gain is 16, and the nearer piece is taken.
    for (auto [nearer, taken] : {std::pair{10.0f, false}, {16.0f, true}}) {
        SCOPED_TRACE(nearer);
        engine::World::Reset();
        CastlePiece({100, 0, 0}, "Enemy Castle", 0.0f);
        CastlePiece({100.0f - nearer, 0, 0}, "Enemy Castle", 0.0f);
        CharacterAAA* unit = Legacy({0, 0, 0}, false);
        Frame();
        EXPECT_FLOAT_EQ(unit->castleAttackPosition.x, taken ? 100.0f - nearer : 100.0f);
    }
}

TEST_F(GoldMiningTest, WithoutACastleAnIdleAttackerStandsInsteadOfWalkingToTheOrigin) {
    GameModel::PlayerOrder = ArmyOrder::Attack;
    // Placed away from the origin, so that walking to an unset castle position of zero would show.
    CharacterAAA* unit = Legacy({40, 0, 40}, false);
    Run(3.0f);
    EXPECT_NEAR(unit->transform().position().x, 40.0f, 0.01f);
    EXPECT_NEAR(unit->transform().position().z, 40.0f, 0.01f);
}

TEST_F(GoldMiningTest, LegacyUnitsAreListedTargetedAndCountedWhenTheyDie) {
    Castles({-50, 0, 0}, {50, 0, 0});
    CharacterAAA* ours = Legacy({0, 0, 0}, false);
    CharacterAAA* theirs = Legacy({30, 0, 30}, false, true);
    Frame();
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    ASSERT_EQ(GameModel::EnemyTroops.size(), 1u);
    Character* attacker = Spawn({1.5f, 0, 0}, true);
    Frame();
    GameModel::EnemyAttack();
    Run(2.0f);
    EXPECT_LT(ours->lives, 100.0f);

    // The counter is static and may already hold kills from earlier, so the check is on the
    // difference.
    const int killed = BattleOutcome::enemiesKilled;
    theirs->lives = 0.0f;
    Frame();
    EXPECT_EQ(BattleOutcome::enemiesKilled, killed + 1);
    EXPECT_EQ(GameModel::EnemyTroops.size(), 1u); // the attacker only
    EXPECT_EQ(GameModel::EnemyTroops[0].Get(), &attacker->transform());
}

} // namespace
} // namespace pinfolk::test
