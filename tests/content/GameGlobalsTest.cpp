/*
 * Checks which static game state is wiped by a full run reset and which part survives a scene
 * load. Dirty gives the globals values that differ from their reset state, the test then clears
 * them by one of the two routes, and ExpectBattleCleared holds the checks that both routes share.
 * Statics outlive a test, so the fixture does a run reset after each one.
 */
#include <gtest/gtest.h>

#include "battle/CharacterManager.h"
#include "battle/EnemySpawner.h"
#include "content/GameGlobals.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/GameController.h"
#include "game/Manager.h"
#include "model/BattleOutcome.h"
#include "model/GameEvents.h"
#include "model/GameModel.h"
#include "model/InterstitialIntegration.h"
#include "services/MoreAppsButton.h"
#include "services/PrivacyPolicy.h"
#include "ui/Inertia.h"

namespace pinfolk {
namespace {

// Leaves a battle's worth of globals behind, as a scene that ended would.
void Dirty(engine::Transform& unit) {
    // The same transform goes into both armies, which is enough here because the checks only ask
    // whether the lists are empty.
    GameModel::AddPlayerTroop(unit);
    GameModel::AddEnemyTroop(unit);
    GameModel::PlayerMiners.emplace_back(&unit);
    GameModel::FPSMode = true;
    GameModel::LocationIndex = 3;
    GameModel::EasyMode = true;
    GameModel::Gold = 900;
    // The unary plus turns the lambda into a plain function pointer.
    GameModel::OnPlayerAttack.Subscribe(+[] {});
    GameEvents::PlacementGridHidden.Subscribe(+[] {});
    BattleOutcome::victory = BattleOutcome::gameOver = true;
    BattleOutcome::enemiesKilled = 7;
    InterstitialIntegration::AllowShowInterstitial = true;
    CharacterManager::selectionMode = true;
    // The reset value is 100, not zero, so the check would notice a reset that merely zeroed this
    // field.
    EnemySpawner::Gold = -40;
    // Pointers a component that never ran its OnDestroy would leave.
    static int dummy;
    // Only the address matters: it is not null, and being static it stays valid after this
    // function returns. No such object exists behind it, so a reset may set these pointers to null
    // but must not call through them.
    GameController::Instance = reinterpret_cast<GameController*>(&dummy);
    Manager::Instance = reinterpret_cast<Manager*>(&dummy);
    CharacterManager::Instance = reinterpret_cast<CharacterManager*>(&dummy);
    PrivacyPolicy::Instance = reinterpret_cast<PrivacyPolicy*>(&dummy);
    Inertia::UseMousePath = false;
    InterstitialIntegration::interstitialRequestCount = 2;
    InterstitialIntegration::adsInitialized = true;
    MoreAppsButton::_levelLoadCounter = 3;
}

void ExpectBattleCleared() {
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    EXPECT_TRUE(GameModel::PlayerTroopObjects.empty());
    EXPECT_TRUE(GameModel::PlayerMiners.empty());
    EXPECT_FALSE(GameModel::FPSMode);
    EXPECT_FALSE(BattleOutcome::victory);
    EXPECT_FALSE(BattleOutcome::gameOver);
    EXPECT_EQ(BattleOutcome::enemiesKilled, 0);
    EXPECT_FALSE(CharacterManager::selectionMode);
    EXPECT_EQ(EnemySpawner::Gold, 100.0f);
    EXPECT_EQ(GameController::Instance, nullptr);
    EXPECT_EQ(Manager::Instance, nullptr);
    EXPECT_EQ(CharacterManager::Instance, nullptr);
    EXPECT_EQ(PrivacyPolicy::Instance, nullptr);
}

class GameGlobalsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ResetGameGlobals(GlobalsScope::Run);
        engine::SceneManager::Clear();
    }
};

TEST_F(GameGlobalsTest, ARunResetClearsEveryGlobal) {
    Dirty(engine::GameObject::Create("unit")->transform());
    GameModel::LocationInfo.emplace("0_1", 0, 0, 0, 0, "Default", 6, true);
    const uint64_t version = GameModel::UnitListsVersion;
    ResetGameGlobals(GlobalsScope::Run);
    ExpectBattleCleared();
    // The version must move forward instead of returning to its start, since code that remembers
    // the old number could otherwise take the emptied lists for unchanged ones.
    EXPECT_GT(GameModel::UnitListsVersion, version);
    // The run reset destroys the objects too, so the transform passed to Dirty must not be used
    // from here on.
    EXPECT_TRUE(engine::World::Get().Objects().empty());
    EXPECT_FALSE(GameModel::LocationInfo);
    EXPECT_EQ(GameModel::LocationIndex, 0);
    EXPECT_FALSE(GameModel::EasyMode);
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), 0u);
    EXPECT_EQ(GameEvents::PlacementGridHidden.Count(), 0u);
    EXPECT_FALSE(InterstitialIntegration::AllowShowInterstitial);
    EXPECT_EQ(InterstitialIntegration::interstitialRequestCount, 0);
    EXPECT_FALSE(InterstitialIntegration::adsInitialized);
    EXPECT_EQ(MoreAppsButton::_levelLoadCounter, 0);
    EXPECT_TRUE(Inertia::UseMousePath);
}

TEST_F(GameGlobalsTest, ASceneLoadClearsWhatTheSceneLeftAndKeepsTheRun) {
    bool built = false;
    // The builder captures a local by reference, so it has to run before this test returns; the
    // check on built straight after the load confirms that it did.
    RegisterScene("Empty", [&] {
        // The builder runs on a cleared battle.
        ExpectBattleCleared();
        built = true;
    });
    Dirty(engine::GameObject::Create("unit")->transform());
    GameModel::LocationInfo.emplace("1_2", 1, 0, 0, 0, "Chosen", 6, true);
    engine::World::Get().LoadSceneNow("Empty");
    EXPECT_TRUE(built);
    // What the map chose for the battle, the difficulty and the kept listeners stay.
    ASSERT_TRUE(GameModel::LocationInfo);
    EXPECT_EQ(GameModel::LocationInfo->locationId(), "1_2");
    EXPECT_EQ(GameModel::LocationIndex, 3);
    EXPECT_TRUE(GameModel::EasyMode);
    EXPECT_EQ(GameModel::OnPlayerAttack.Count(), 1u);
    // False is the value Dirty wrote, while a run reset restores true, so this shows that the
    // setting was kept.
    EXPECT_FALSE(Inertia::UseMousePath);
    // The advert count and the more-apps loads run across scenes.
    EXPECT_EQ(InterstitialIntegration::interstitialRequestCount, 2);
    EXPECT_EQ(MoreAppsButton::_levelLoadCounter, 3);
}

} // namespace
} // namespace pinfolk
