#include "MapFixture.h"
#include "engine/core/Log.h"
#include "game/LocationButton.h"
#include "game/Manager.h"
#include "game/OutroScene.h"
#include "game/TutorialController.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"

namespace pinfolk::test {
namespace {

class CampaignLoopTest : public MapFixture {
  protected:
    // From the map: chooses the location, reads its title and starts its battle.
    void StartMission(int zone, int index) {
        PageTo(zone);
        ASSERT_TRUE(LocationShown(zone, index)) << zone << "_" << index << " is not open";
        Tap(LocationButtonName(zone, index));
        ASSERT_TRUE(PopupOpen("Mission objectives"));
        EXPECT_EQ(TextOf("Mission title"), CampaignTable::GetLocation(zone, index).title());
        Tap("Start mission button");
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Game"; }, 1.5f));
        Frames(2);
        ASSERT_TRUE(GameModel::LocationInfo.has_value());
        EXPECT_EQ(GameModel::LocationInfo->locationId(), std::to_string(zone) + "_" + std::to_string(index));
        EXPECT_EQ(GameModel::LocationIndex, index);
        EXPECT_EQ(StoredLevel(), zone);
    }

    // Places a few units, presses play and, once the armies are out, takes the enemies off the list: the
    // battle is won as when the last enemy falls. Waits for the scene that follows.
    void WinBattle(const char* next = "Map") {
        ASSERT_EQ(ActiveScene(), "Game");
        Seconds(1.0f);
        if (TutorialController::IsFirstBattle()) PassTutorialSwipe();
        PlaceUnits(0, 2);
        Tap("Play button");
        Seconds(0.3f);
        GameModel::EnemyTroops.clear();
        ASSERT_TRUE(RunUntil([next] { return ActiveScene() == next; }, 12.0f)) << ActiveScene();
        Frames(2);
    }
};

TEST_F(CampaignLoopTest, FiveVictoriesInNorthumbriaOpenTheLevant) {
    LoadMap();
    EXPECT_EQ(TextOf("Zone locked text"), "Get 5 more stars in Northumbria first");

    // A kill count left from an earlier battle does not carry into the next mission.
    BattleOutcome::enemiesKilled = 7;
    StartMission(0, 0);
    EXPECT_EQ(BattleOutcome::enemiesKilled, 0);
    WinBattle();
    EXPECT_TRUE(StoredComplete("0_0"));
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LOG_COMPLETE0_0", 0), 1);
    // Back on the map, on the zone after the one played; Northumbria has its first star.
    EXPECT_EQ(Map()._currentZone, 1);
    EXPECT_EQ(TextOf("Zone locked text"), "Get 5 more stars in Northumbria first");
    EXPECT_FALSE(Active("Notification panel"));
    PageTo(0);
    EXPECT_EQ(TextOf("Collected stars text"), "1/7");
    EXPECT_TRUE(LocationShown(0, 0));
    EXPECT_TRUE(LocationShown(0, 1));
    EXPECT_TRUE(LocationShown(0, 2));
    EXPECT_FALSE(LocationShown(0, 3));
    const auto* first = FindAny(LocationButtonName(0, 0).c_str())->GetComponent<LocationButton>();
    EXPECT_EQ(first->_squareImage->sprite(), first->_starFull);

    // A lost battle gives no star.
    StartMission(0, 1);
    Seconds(1.0f);
    Manager::Instance->surrender();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Map"; }, 5.0f));
    Frames(2);
    EXPECT_FALSE(StoredComplete("0_1"));
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_EQ(Map()._currentZone, 0);
    EXPECT_EQ(TextOf("Collected stars text"), "1/7");

    for (int index : {1, 2, 3, 4}) {
        StartMission(0, index);
        WinBattle();
        EXPECT_TRUE(StoredComplete((std::string("0_") + std::to_string(index)).c_str()));
        EXPECT_EQ(StoredLevel(), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ZONE_UNLOCKED_NOTIFICATION_SHOWED1", 0), index == 4 ? 1 : 0);
        EXPECT_EQ(Active("Notification panel"), index == 4) << index;
    }
    EXPECT_EQ(TextOf("Notification text"), "You unlocked a new zone: The Levant !");
    EXPECT_EQ(Map()._currentZone, 1);
    EXPECT_FALSE(Active("Zone locked"));
    EXPECT_EQ(TextOf("Collected stars text"), "0/7");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(LocationShown(1, i), i < 3) << "1_" << i;
    Tap("Notification OK button");
    EXPECT_FALSE(Active("Notification panel"));
    PageTo(0);
    EXPECT_EQ(TextOf("Collected stars text"), "5/7");

    // The announcement was once.
    LoadMap();
    EXPECT_FALSE(Active("Notification panel"));
    EXPECT_EQ(Map()._currentZone, 1);
}

TEST_F(CampaignLoopTest, WinningTheLastLocationsPlaysTheOutrosAndReturnsToTheMap) {
    for (int zone = 0; zone < 3; ++zone)
        Complete(zone, CampaignTable::GetLocationCount(zone));
    Complete(3, 5);
    for (int zone = 1; zone < 4; ++zone)
        CampaignTable::SetZoneUnlockNotificationShown(zone);
    engine::PlayerPrefs::SetInt("LEVEL", 3);
    LoadMap();
    ASSERT_EQ(Map()._currentZone, 3);
    StartMission(3, 5);
    WinBattle("Outro0");
    EXPECT_TRUE(StoredComplete("3_5"));
    EXPECT_EQ(StoredLevel(), 4);

    // Outro0: its fade after 2.5 s, Outro1 after 7 s; Outro1 the same, then the map.
    for (const char* outro : {"Outro0", "Outro1"}) {
        ASSERT_EQ(ActiveScene(), outro);
        const float loaded = engine::Time::time();
        auto since = [loaded] { return engine::Time::time() - loaded; };
        EXPECT_FALSE(Active("Fade"));
        ASSERT_TRUE(RunUntil([] { return Active("Fade"); }, 3.0f));
        EXPECT_NEAR(since(), 2.5f, 0.05f) << outro;
        const std::string from = outro;
        ASSERT_TRUE(RunUntil([&from] { return ActiveScene() != from; }, 5.0f));
        EXPECT_NEAR(since(), 7.0f, 0.05f) << outro;
        Frames(2);
    }
    EXPECT_EQ(ActiveScene(), "Map");
    // The level after the last zone is no zone: the map stays on Hell.
    EXPECT_EQ(Map()._currentZone, 3);
    EXPECT_EQ(TextOf("Collected stars text"), "6/7");
}

TEST_F(CampaignLoopTest, OutroFieldsDefaultsAndTheMapsOutroButtonTarget) {
    OutroScene defaults;
    EXPECT_EQ(defaults._startFadeTime, 2.5f);
    EXPECT_EQ(defaults._startNextSceneTime, 7.0f);
    EXPECT_EQ(defaults._nextSceneName, "Outro1");
    LoadMap();
    Map().LoadOutro();
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Outro0");
}

} // namespace
} // namespace pinfolk::test
