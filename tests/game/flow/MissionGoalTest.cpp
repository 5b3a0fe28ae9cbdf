/*
 * Checks how a battle with a mission is won or lost and where the player goes afterwards. Manager
 * holds the goal and the mission clock, BattleOutcome carries the kill count and the victory and
 * defeat flags, and GameController turns a flag into its final step, the level and the next scene.
 * To avoid long fights, tests write kill counts, clock and castle lives directly and then run a
 * few frames. Scenes that follow the battle are mostly registered as small functions that just
 * note being loaded. The campaign cases also follow completion of a location.
 */
#include "FlowFixture.h"

#include "battle/Castle.h"
#include "content/MapScene.h"
#include "engine/core/Time.h"
#include "model/BattleOutcome.h"
#include "model/CampaignTable.h"

namespace pinfolk::test {
namespace {

class MissionGoalTest : public FlowFixture {
  protected:
    // A mission whose enemy army outlives the test: level 10 sends eleven soldiers against two.
    void StartMission(bool destroyCastle, int kills, int seconds) {
        // Written before the scene is built, so that the army matches this level.
        engine::PlayerPrefs::SetInt("LEVEL", 10);
        // The goal is handed over while the battle is being set up, so it is in place before play
        // starts.
        StartPlacement([=](Manager& m) {
            m.destroyCastle = destroyCastle;
            m.killEnemies = kills;
            m.timeSeconds = seconds;
        });
        StartBattle(2);
    }
    // Reads the manager of the current scene, so it may be called only after StartPlacement.
    static Manager& M() { return *Manager::Instance; }
    // Works on all objects with the tag, since a castle can consist of several pieces. Tagged
    // objects without a Castle component are left alone.
    static void SetLives(const char* tag, float lives) {
        for (engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag(tag))
            if (Castle* castle = piece->GetComponent<Castle>()) castle->lives = lives;
    }
};

TEST_F(MissionGoalTest, MissionTextNamesTheGoal) {
    struct Case {
        bool castle;
        int kills, seconds;
        const char* text;
    };
    // A castle goal hides the other two, even when they are set. Kills and time together give a
    // list of two lines, either one alone a single sentence.
    for (const Case& c :
         {Case{true, 3, 60, "Destroy castle of the opponent"}, Case{false, 0, 0, "No mission"},
          Case{false, 0, 45, "Battle at least 45 seconds."}, Case{false, 7, 0, "Kill 7 enemies."},
          Case{false, 3, 60, "- Kill 3 enemies. \n- Battle at least 60 seconds."}})
        EXPECT_EQ(Manager::MissionText(c.castle, c.kills, c.seconds), c.text);
    StartPlacement([](Manager& m) { m.killEnemies = 5; });
    engine::GameObject* text = FindAny("Mission text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Text>()->text(), "Kill 5 enemies.");
    EXPECT_FALSE(Active("Mission"));
    Tap("Mission button");
    EXPECT_TRUE(Active("Mission"));
    Tap("Mission close button");
    EXPECT_FALSE(Active("Mission"));
}

TEST_F(MissionGoalTest, KillGoalWinsWhenReachedOrPassed) {
    // The goal is 3 in both rounds: one meets it exactly, the other jumps from 2 to 5 and never
    // shows the value 3.
    for (int kills : {3, 5}) {
        SCOPED_TRACE(kills);
        StartMission(false, 3, 0);
        BattleOutcome::enemiesKilled = 2;
        Frames(2);
        EXPECT_FALSE(BattleOutcome::victory);
        // A frame with several deaths may pass the goal by more than one.
        BattleOutcome::enemiesKilled = kills;
        Frames(1);
        EXPECT_TRUE(BattleOutcome::victory);
        // The victory flag rises at once, but the controller takes it up only after the first
        // second of battle, hence the wait.
        ASSERT_TRUE(RunUntil([] { return Step() == &GameController::IdleAfterVictory; }, 1.2f));
        EXPECT_EQ(GameModel::Level(), 11);
        ASSERT_TRUE(RunUntil([] { return Active("Victory panel"); }, 2.0f));
        EXPECT_TRUE(GameModel::LocationInfo->IsComplete());
        // Checked a second time once the panel is up, because the level must rise once per victory
        // and not again when the location is completed.
        EXPECT_EQ(GameModel::Level(), 11);
        // The location outlives the round. Left complete, it would make the check in the next
        // round pass without a new win.
        GameModel::LocationInfo->SetComplete(false);
    }
}

TEST_F(MissionGoalTest, KillsAndTimeNeedBoth) {
    StartMission(false, 3, 60);
    BattleOutcome::enemiesKilled = 3;
    Frames(3);
    EXPECT_FALSE(BattleOutcome::victory);
    // The clock is set 0.05 seconds short of the goal. One frame must not be enough and five must
    // be, which holds for frames longer than 0.01 and shorter than 0.05 seconds.
    M().missionTime = 59.95f;
    Frames(1);
    EXPECT_FALSE(BattleOutcome::victory);
    Frames(4);
    EXPECT_TRUE(BattleOutcome::victory);
}

TEST_F(MissionGoalTest, TimeGoalWinsWhateverTheKills) {
    StartMission(false, 0, 60);
    EXPECT_EQ(BattleOutcome::enemiesKilled, 0);
    M().missionTime = 59.99f;
    Frames(2);
    EXPECT_TRUE(BattleOutcome::victory);
}

TEST_F(MissionGoalTest, MissionClockWaitsForPlay) {
    StartPlacement([](Manager& m) { m.timeSeconds = 1; });
    // Twice the time the goal asks for passes during placement, so a clock that ran too early
    // would already have won.
    Seconds(2.0f);
    EXPECT_FALSE(BattleOutcome::victory);
    EXPECT_EQ(M().missionTime, 0.0f);
    StartBattle(2);
    ASSERT_TRUE(RunUntil([] { return BattleOutcome::victory; }, 1.5f));
}

TEST_F(MissionGoalTest, FallenEnemyCastleWinsTheCastleMission) {
    StartMission(true, 0, 0);
    // Makes sure that there was a castle to begin with. Otherwise a strength of 0 at the end would
    // prove nothing.
    EXPECT_GT(M().enemyCastleMax, 0.0f);
    Frames(2);
    EXPECT_FALSE(BattleOutcome::victory);
    SetLives("Enemy Castle", 0.0f);
    ASSERT_TRUE(RunUntil([] { return BattleOutcome::victory; }, 0.5f));
    EXPECT_EQ(M().enemyCastleStrength, 0.0f);
    ASSERT_TRUE(RunUntil([] { return Step() == &GameController::IdleAfterVictory; }, 1.2f));
    EXPECT_EQ(GameModel::Level(), 11);
}

TEST_F(MissionGoalTest, FallenPlayerCastleIsADefeatThatLeadsOn) {
    // No goal is set, which shows that losing the castle ends the battle whatever the mission is.
    StartMission(false, 0, 0);
    SetLives("Player Castle", 0.0f);
    ASSERT_TRUE(RunUntil([] { return BattleOutcome::gameOver; }, 0.5f));
    Frames(1);
    // The panel is up one frame after the flag, unlike a defeat by loss of all units, where it
    // comes after a delay.
    EXPECT_TRUE(Active("Game over panel"));
    EXPECT_EQ(Step(), &GameController::IdleAfterDefeat);
    EXPECT_EQ(GameModel::Level(), 10);
    // The new controller may be built where the old one was freed: told apart by handle.
    const engine::HandleId lost = GameController::Instance->Handle();
    ASSERT_TRUE(RunUntil(
        [lost] { return GameController::Instance && GameController::Instance->Handle() != lost; }, 4.0f));
    EXPECT_EQ(GameModel::Level(), 10);
}

TEST_F(MissionGoalTest, SurrenderShowsTheDefeatAndLeadsToTheMap) {
    bool mapBuilt = false;
    // Loading the map here just sets the flag. The function refers to a local variable, so it must
    // run before the test ends.
    engine::SceneManager::Register("Map", [&mapBuilt] { mapBuilt = true; });
    StartPlacement();
    StartBattle(2);
    Tap("Surrender button");
    EXPECT_TRUE(BattleOutcome::gameOver);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Active("Game over panel"));
    // Nothing decides the battle any more, however the lists change.
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    Frames(2);
    EXPECT_EQ(Step(), &GameController::IdleAfterDefeat);
    // The game stands still, but the way on does not wait for it.
    ASSERT_TRUE(RunUntil([&mapBuilt] { return mapBuilt; }, 4.0f));
    EXPECT_EQ(ActiveScene(), "Map");
    // Surrender costs no level: it is still 1, and the enemies killed afterwards do not turn the
    // defeat into a win.
    EXPECT_EQ(GameModel::Level(), 1);
}

TEST_F(MissionGoalTest, DefeatContinueButtonLeavesAtOnce) {
    StartPlacement();
    StartBattle(2);
    Tap("Surrender button");
    // The new controller may be built where the old one was freed: told apart by handle.
    const engine::HandleId lost = GameController::Instance->Handle();
    Tap("Defeat continue button");
    // A single frame is allowed, so the button must skip the wait that otherwise precedes the next
    // scene.
    Frames(1);
    ASSERT_TRUE(GameController::Instance);
    EXPECT_NE(GameController::Instance->Handle(), lost);
    EXPECT_EQ(ActiveScene(), "Game");
}

// A campaign location, by zone and index, and the scene expected after winning it.
struct ExitCase {
    int zone, index;
    const char* scene;
};

// Joins the mission helpers with a parameter, so each location runs as a test of its own.
class CampaignExitTest : public MissionGoalTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(CampaignExitTest, WonCampaignBattleCompletesOnceAndLeadsOn) {
    const ExitCase c = GetParam();
    int maps = 0, outros = 0;
    engine::SceneManager::Register("Map", [&maps] { ++maps; });
    engine::SceneManager::Register("Outro0", [&outros] { ++outros; });
    // The table must be filled before a location is fetched from it.
    CampaignTable::InitCampaign();
    GameModel::LocationInfo = CampaignTable::GetLocation(c.zone, c.index);
    GameModel::LocationIndex = c.index;
    // The level is set to the zone number, so the win is expected to leave zone + 1, for instance
    // 4 after zone 3.
    engine::PlayerPrefs::SetInt("LEVEL", c.zone);
    engine::LogCapture log;
    StartPlacement();
    StartBattle(2);
    Seconds(1.1f);
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    ASSERT_TRUE(RunUntil([] { return Active("Victory panel"); }, 3.0f));
    EXPECT_TRUE(CampaignTable::GetLocation(c.zone, c.index).IsComplete());
    // Nothing is tapped: the victory screen has to lead on by itself within the limit.
    ASSERT_TRUE(RunUntil([] { return ActiveScene() != "Game"; }, 6.0f));
    EXPECT_EQ(ActiveScene(), c.scene);
    // Extra frames give a second, unwanted scene change time to happen. The sum of both counters
    // would then exceed 1.
    Frames(3);
    EXPECT_EQ(maps + outros, 1);
    EXPECT_EQ(GameModel::Level(), c.zone + 1);
    // Completion is counted in the log, because IsComplete looks the same after one call or two.
    // The capture was opened before placement and covers the whole battle.
    int completions = 0;
    for (const std::string& line : log.Lines())
        if (line.find("Completed " + CampaignTable::GetLocation(c.zone, c.index).locationId()) !=
            std::string::npos)
            ++completions;
    EXPECT_EQ(completions, 1);
}

// Zone 3 holds the turning point: index 4 still returns to the map, while 5 and 6 go to the outro.
INSTANTIATE_TEST_SUITE_P(Locations, CampaignExitTest,
                         ::testing::Values(ExitCase{0, 2, "Map"}, ExitCase{3, 4, "Map"},
                                           ExitCase{3, 5, "Outro0"}, ExitCase{3, 6, "Outro0"}));

TEST_F(MissionGoalTest, VictoryContinueButtonLeavesForTheMap) {
    int maps = 0;
    engine::SceneManager::Register("Map", [&maps] { ++maps; });
    StartPlacement();
    StartBattle(2);
    Seconds(1.1f);
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    ASSERT_TRUE(RunUntil([] { return Active("Victory panel"); }, 3.0f));
    Tap("Victory continue button");
    // One frame after the tap the map must be there, loaded exactly once.
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Map");
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(GameModel::Level(), 2);
}

} // namespace
} // namespace pinfolk::test

namespace pinfolk::test {
namespace {

// The first location of the first zone, won and back on the real campaign map.
TEST_F(MissionGoalTest, FirstBattleWonLeadsBackToTheCampaignMap) {
    // This test uses the real map in place of a counting function, so it stops at once if the map
    // cannot be registered.
    ASSERT_TRUE(RegisterMapScene());
    CampaignTable::InitCampaign();
    GameModel::LocationInfo = CampaignTable::GetLocation(0, 0);
    GameModel::LocationIndex = 0;
    engine::PlayerPrefs::SetInt("LEVEL", 0);
    StartPlacement();
    // The campaign panel stays hidden in the very first battle.
    EXPECT_FALSE(Active("Game panel"));
    // In the first battle the tutorial asks for a swipe, which has to be done before units are
    // placed and play begins.
    PassTutorialSwipe();
    StartBattle(2);
    Seconds(1.1f);
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Map"; }, 7.0f));
    // Gives the new map a few frames to start up before the campaign state is read.
    Frames(3);
    EXPECT_TRUE(GameModel::IsTutorialFinished());
    EXPECT_TRUE(CampaignTable::GetLocation(0, 0).IsComplete());
    // Winning the first location is what opens the second one in the zone.
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 1));
    EXPECT_EQ(GameModel::Level(), 1);
}

} // namespace
} // namespace pinfolk::test
