/*
 * Tests the static state that a battle runs on: starting gold, orders with their events, the reset
 * between battles, and the unit lists of both sides. Orders and events are checked through
 * handlers that write what they see to a shared trace, so both the sequence and the state at each
 * moment can be compared. Because the state is static, tests set what they rely on first and put
 * back what a reset leaves alone.
 */
#include "model/GameModel.h"

#include "StoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"

#include <optional>
#include <string>
#include <vector>

namespace pinfolk {
namespace {

using engine::PlayerPrefs;

class GameModelTest : public StoreFixture {};

// An empty optional means the value is never written, so the model's own default decides.
struct StartGoldCase {
    std::optional<int> level; // none: never stored
    std::optional<bool> addedFeatures;
    int gold;
};

// Gold is 200 plus 44 per level: level 23 gives 200 + 44 * 23 = 1212. With the flag set, the
// amount is a flat 1700 from level 24 on. Without it the formula goes on to level 55, which gives
// 2620, and higher levels get the same amount.
TEST_F(GameModelTest, StartGoldFollowsLevelAndAddedFeatures) {
    const StartGoldCase cases[] = {
        {std::nullopt, std::nullopt, 244}, // fresh store: level 1, flag clear
        {1, true, 244},
        {0, true, 200},
        {22, true, 1168},
        {23, true, 1212},
        {24, true, 1700},
        {55, true, 1700},
        {100, true, 1700},
        {23, false, 1212},
        {24, false, 1256},
        {54, false, 2576},
        {55, false, 2620},
        {60, false, 2620},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + (c.level ? std::to_string(*c.level) : "unset") + ", added features " +
                     (c.addedFeatures ? std::to_string(*c.addedFeatures) : "unset"));
        // The store is emptied for each case, or the cases with unset values would read those of
        // the case before.
        PlayerPrefs::DeleteAll();
        if (c.level) GameModel::SetLevel(*c.level);
        if (c.addedFeatures) GameModel::SetAddedFeatures(*c.addedFeatures);
        // A value the formula cannot give, so a call that writes nothing is noticed.
        GameModel::Gold = -1;
        GameModel::ComputeStartGold();
        EXPECT_EQ(GameModel::Gold, c.gold);
    }
}

// Records which events were raised, and the player's and enemy's order as each handler saw it.
std::vector<std::string>& Trace() {
    // Handlers are plain functions and cannot carry data, so they meet the tests in this one
    // static list.
    static std::vector<std::string> trace;
    return trace;
}
std::string Order(ArmyOrder o) {
    return o == ArmyOrder::Attack ? "Attack" : "Defend";
}

// The event's name is a template argument, which makes a separate function for each event while
// all share the handler type void(). The orders are read when the handler runs, so the trace shows
// whether a new order was stored before the event went out.
template <const char* Name> void Record() {
    Trace().push_back(std::string(Name) + " player " + Order(GameModel::PlayerOrder) + " enemy " +
                      Order(GameModel::EnemyOrder));
}

// Named arrays are needed because a string literal cannot be a template argument.
constexpr char kPlayerOrderChanged[] = "PlayerOrderChanged";
constexpr char kEnemyOrderChanged[] = "EnemyOrderChanged";
constexpr char kPlayerAttack[] = "PlayerAttack";
constexpr char kPlayerDefend[] = "PlayerDefend";
constexpr char kPlayerStop[] = "PlayerStop";
constexpr char kPlayerStandDown[] = "PlayerStandDown";
constexpr char kEnemyAttack[] = "EnemyAttack";
constexpr char kEnemyDefend[] = "EnemyDefend";
constexpr char kEnemyStop[] = "EnemyStop";
constexpr char kBattleSceneStarted[] = "BattleSceneStarted";
constexpr char kLocationButtonPressed[] = "LocationButtonPressed";

struct Subscription {
    engine::Event* event;
    void (*handler)();
};

// One table serves both subscribing and unsubscribing, so the two cannot drift apart. An event
// that is missing here would never appear in a trace.
const std::vector<Subscription>& AllEvents() {
    static const std::vector<Subscription> all = {
        {&GameModel::OnPlayerOrderChanged, &Record<kPlayerOrderChanged>},
        {&GameModel::OnEnemyOrderChanged, &Record<kEnemyOrderChanged>},
        {&GameModel::OnPlayerAttack, &Record<kPlayerAttack>},
        {&GameModel::OnPlayerDefend, &Record<kPlayerDefend>},
        {&GameModel::OnPlayerStop, &Record<kPlayerStop>},
        {&GameModel::OnPlayerStandDown, &Record<kPlayerStandDown>},
        {&GameModel::OnEnemyAttack, &Record<kEnemyAttack>},
        {&GameModel::OnEnemyDefend, &Record<kEnemyDefend>},
        {&GameModel::OnEnemyStop, &Record<kEnemyStop>},
        {&GameModel::OnBattleSceneStarted, &Record<kBattleSceneStarted>},
        {&GameModel::OnLocationButtonPressed, &Record<kLocationButtonPressed>},
    };
    return all;
}

// The events are static and keep their handlers after a test, so TearDown has to remove each one;
// otherwise a later test would record every event twice.
class GameModelEventsTest : public GameModelTest {
  protected:
    void SetUp() override {
        GameModelTest::SetUp();
        Trace().clear();
        for (const auto& s : AllEvents())
            s.event->Subscribe(s.handler);
    }
    void TearDown() override {
        for (const auto& s : AllEvents())
            s.event->Unsubscribe(s.handler);
        GameModelTest::TearDown();
    }
};

// Listeners of the general event run before those of the specific one, and both already see the
// new order. The stop raisers change no order but still raise the general event, while
// PlayerStandDown raises its own event alone.
TEST_F(GameModelEventsTest, EachRaiserStoresItsOrderThenRaisesOrderChangedThenItsOwnEvent) {
    struct Case {
        const char* name;
        void (*raise)();
        // For raisers that set an order, the starting value is the opposite one, so a missing
        // write shows in the trace. The other side's order is recorded too and has to stay as it
        // was.
        ArmyOrder playerBefore, enemyBefore;
        std::vector<std::string> trace;
    };
    const auto A = ArmyOrder::Attack, D = ArmyOrder::Defend;
    const Case cases[] = {
        {"PlayerAttack",
         GameModel::PlayerAttack,
         D,
         D,
         {"PlayerOrderChanged player Attack enemy Defend", "PlayerAttack player Attack enemy Defend"}},
        {"PlayerDefend",
         GameModel::PlayerDefend,
         A,
         A,
         {"PlayerOrderChanged player Defend enemy Attack", "PlayerDefend player Defend enemy Attack"}},
        {"PlayerStop keeps the order",
         GameModel::PlayerStop,
         A,
         D,
         {"PlayerOrderChanged player Attack enemy Defend", "PlayerStop player Attack enemy Defend"}},
        {"PlayerStandDown keeps the order",
         GameModel::PlayerStandDown,
         A,
         D,
         {"PlayerStandDown player Attack enemy Defend"}},
        {"EnemyAttack",
         GameModel::EnemyAttack,
         D,
         D,
         {"EnemyOrderChanged player Defend enemy Attack", "EnemyAttack player Defend enemy Attack"}},
        {"EnemyDefend",
         GameModel::EnemyDefend,
         A,
         A,
         {"EnemyOrderChanged player Attack enemy Defend", "EnemyDefend player Attack enemy Defend"}},
        {"EnemyStop keeps the order",
         GameModel::EnemyStop,
         D,
         A,
         {"EnemyOrderChanged player Defend enemy Attack", "EnemyStop player Defend enemy Attack"}},
        {"RaiseBattleSceneStarted",
         GameModel::RaiseBattleSceneStarted,
         D,
         D,
         {"BattleSceneStarted player Defend enemy Defend"}},
        {"RaiseLocationButtonPressed",
         GameModel::RaiseLocationButtonPressed,
         A,
         A,
         {"LocationButtonPressed player Attack enemy Attack"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameModel::PlayerOrder = c.playerBefore;
        GameModel::EnemyOrder = c.enemyBefore;
        // Emptied for each case, so the comparison covers exactly the events of one raiser.
        Trace().clear();
        c.raise();
        EXPECT_EQ(Trace(), c.trace);
    }
}

// ResetBattle clears what belongs to a single battle and keeps what was chosen for it beforehand.
// Both groups are filled with values other than their defaults, so a field wrongly kept or wrongly
// cleared stands out.
TEST_F(GameModelEventsTest, ResetBattleRenewsThePerBattlePartOnly) {
    GameModel::SetLevel(23);
    GameModel::SetAddedFeatures(true);
    GameModel::Gold = 5;
    GameModel::FPSMode = true;
    GameModel::LastShotTime = 3.0f;
    GameModel::ModeSwitchTime = 4.0f;
    GameModel::PlayerOrder = ArmyOrder::Attack;
    GameModel::EnemyOrder = ArmyOrder::Attack;
    GameModel::LocationInfo.emplace("1_2", 22, 4, 11, 0, "The Elakrumor Kingdom must fall", 6, false);
    GameModel::LocationIndex = 2;
    GameModel::EasyMode = true;
    GameModel::Biome = TerrainBiome{3};
    auto* player = engine::GameObject::Create("Player unit");
    auto* enemy = engine::GameObject::Create("Enemy unit");
    GameModel::AddPlayerTroop(player->transform());
    GameModel::AddEnemyTroop(enemy->transform());
    GameModel::PlayerMiners.emplace_back(&player->transform());
    GameModel::EnemyMiners.emplace_back(&enemy->transform());
    // An entry that refers to no object still counts as an element, so the list is not empty
    // before the reset.
    GameModel::GoldResources.emplace_back();

    GameModel::ResetBattle();

    // The gold is worked out anew from the stored level: 200 + 44 * 23 = 1212, the 5 from before
    // being discarded.
    EXPECT_EQ(GameModel::Gold, 1212);
    EXPECT_FALSE(GameModel::FPSMode);
    EXPECT_EQ(GameModel::LastShotTime, 0.0f);
    EXPECT_EQ(GameModel::ModeSwitchTime, 0.0f);
    EXPECT_EQ(GameModel::PlayerOrder, ArmyOrder::Defend);
    EXPECT_TRUE(Trace().empty()) << "the order is reset without an event";
    EXPECT_TRUE(GameModel::GoldResources.empty());
    EXPECT_TRUE(GameModel::PlayerMiners.empty());
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_TRUE(GameModel::PlayerTroopObjects.empty());
    EXPECT_TRUE(GameModel::EnemyMiners.empty());
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    EXPECT_TRUE(GameModel::EnemyTroopObjects.empty());

    // The enemy's order outlives the reset although the player's goes back to Defend. Location,
    // mode and biome are kept as well, since they are set before the battle begins.
    EXPECT_EQ(GameModel::EnemyOrder, ArmyOrder::Attack);
    ASSERT_TRUE(GameModel::LocationInfo);
    EXPECT_EQ(GameModel::LocationInfo->locationId(), "1_2");
    EXPECT_EQ(GameModel::LocationIndex, 2);
    EXPECT_TRUE(GameModel::EasyMode);
    EXPECT_EQ(GameModel::Biome, TerrainBiome{3});

    // These fields survive ResetBattle and would reach later tests, so they are set back by hand.
    GameModel::LocationInfo.reset();
    GameModel::LocationIndex = 0;
    GameModel::EasyMode = false;
    GameModel::EnemyOrder = ArmyOrder::Defend;
    GameModel::Biome = TerrainBiome{0};
}

// Each side has two lists, one of transforms and one of objects, and an index has to mean the same
// unit in both. Adding and removing therefore go through the model's methods, which change the two
// together.
TEST_F(GameModelTest, UnitListsMoveInStepAndIgnoreAbsentUnits) {
    GameModel::ResetBattle();
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    auto* c = engine::GameObject::Create("C");
    GameModel::AddPlayerTroop(a->transform());
    GameModel::AddPlayerTroop(b->transform());
    GameModel::AddEnemyTroop(c->transform());

    GameModel::RemovePlayerTroop(a->transform());
    // Removing a unit a second time, or one that belongs to the other side, changes nothing. Unit
    // b stays in both player lists and c stays with the enemy.
    GameModel::RemovePlayerTroop(a->transform());
    GameModel::RemovePlayerTroop(c->transform());
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    ASSERT_EQ(GameModel::PlayerTroopObjects.size(), 1u);
    EXPECT_EQ(GameModel::PlayerTroops[0].Get(), &b->transform());
    EXPECT_EQ(GameModel::PlayerTroopObjects[0].Get(), b);
    EXPECT_EQ(GameModel::EnemyTroops.size(), 1u);

    // Clearing the placed army takes units out of PlayerTroops alone; the unit's own removal prunes its
    // object.
    GameModel::PlayerTroops.clear();
    // The transform is already gone from the first list, so the removal has to search the object
    // list on its own and cannot rely on a position found in the first.
    GameModel::RemovePlayerTroop(b->transform());
    EXPECT_TRUE(GameModel::PlayerTroopObjects.empty());

    GameModel::RemoveEnemyTroop(c->transform());
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    EXPECT_TRUE(GameModel::EnemyTroopObjects.empty());
}

// The lists do not keep units alive and do not notice their end. After the destruction the entry
// is still counted but tests as false, so code that walks the lists has to check each entry before
// using it.
TEST_F(GameModelTest, UnitDestroyedWithoutRemovalReadsAsMissing) {
    GameModel::ResetBattle();
    auto* unit = engine::GameObject::Create("Enemy");
    GameModel::AddEnemyTroop(unit->transform());
    // The immediate form destroys the unit within the call, so no frame has to run before the
    // check.
    engine::DestroyImmediate(unit);
    ASSERT_EQ(GameModel::EnemyTroops.size(), 1u);
    EXPECT_FALSE(GameModel::EnemyTroops[0]);
    EXPECT_FALSE(GameModel::EnemyTroopObjects[0]);
}

} // namespace
} // namespace pinfolk
