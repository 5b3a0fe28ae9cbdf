/*
 * Plays the battle scene from unit placement to victory or defeat and checks what is on screen
 * against what the game holds. Apart from the army number check, a test calls StartPlacement first
 * and then moves on by taps, frames, seconds or RunUntil with a time limit. Progress is read from
 * Step(), compared with GameController member functions, together with the static GameModel lists,
 * level and gold and the engine's time scale. A level other than the default is written to the
 * preferences before StartPlacement, so that the battle is set up from it. A second suite repeats
 * a short battle in several window sizes.
 */
#include "FlowFixture.h"
#include "battle/Character.h"

#include <set>

#include "battle/Castle.h"
#include "engine/core/Time.h"
#include "ui/Inertia.h"
#include "ui/NotificationUI.h"

namespace pinfolk::test {
namespace {

class GameFlowTest : public FlowFixture {};

TEST_F(GameFlowTest, PlayWithoutUnitsAlertsAndPlayWorksAfterwards) {
    StartPlacement();
    // The capture opens right before the tap, so the line found below comes from this press and
    // not from building the scene.
    engine::LogCapture log;
    Tap("Play button");
    EXPECT_TRUE(log.Contains("SHOW NOTIFICATION Pinfolk |"));
    EXPECT_TRUE(Active("Notification window"));
    EXPECT_TRUE(NotificationUI::IsUIActive());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Active("Game UI"));
    // The refused press must leave the controller in its placement step. Had it moved on to the
    // fight, StartBattle further down would have no placement to work with.
    EXPECT_EQ(Step(), &GameController::RefreshGold);
    // The black cover of the press clears itself, also while the game stands still.
    Seconds(0.6f);
    EXPECT_FALSE(Active("Black loading temp"));
    // While the message is open, a cell takes no unit.
    Play("at 0 tap-object Unit button 1\nat 0 tap-object FormationButton 0 0\n");
    EXPECT_EQ(LiveUnits(GameModel::PlayerTroops), 0u);

    Tap("Notification OK button");
    EXPECT_FALSE(NotificationUI::IsUIActive());
    // Closing the message has to start time again, or the battle that follows would never advance.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    StartBattle(2);
    EXPECT_EQ(Step(), &GameController::CheckBattleEnd);
    EXPECT_TRUE(Active("Battle UI"));
}

TEST_F(GameFlowTest, PauseStopsTheBattleAndResumeGoesOn) {
    StartPlacement();
    StartBattle(3);
    // The same component is looked at before, during and after the pause. Pausing does not reload
    // the scene, so the pointer stays good for the whole test.
    engine::Behaviour* pan = GameController::Instance->_inertia.Get();
    ASSERT_NE(pan, nullptr);
    EXPECT_TRUE(pan->enabled());
    Tap("Pause button");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Active("Pause UI"));
    EXPECT_FALSE(Active("Battle UI"));
    EXPECT_FALSE(pan->enabled());
    // A copy taken after the pause began. The comparison below is exact on purpose: with a time
    // scale of 0, two seconds of frames may not add even a fraction to the battle time.
    const float battleTime = GameController::Instance->battleTime;
    Seconds(2.0f);
    EXPECT_EQ(GameController::Instance->battleTime, battleTime);

    Tap("Resume button");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active("Pause UI"));
    EXPECT_TRUE(Active("Battle UI"));
    EXPECT_TRUE(pan->enabled());
    Seconds(0.5f);
    EXPECT_GT(GameController::Instance->battleTime, battleTime);
}

TEST_F(GameFlowTest, RestartLoadsTheBattleAgainWithNothingPlaced) {
    StartPlacement();
    StartBattle(3);
    // Remembered because a restart is neither a win nor a loss: the level, and the gold that is
    // worked out from it, must come out unchanged.
    const int32_t level = GameModel::Level();
    GameController* first = GameController::Instance;
    Tap("Pause button");
    Tap("Restart button");
    Frames(2);
    ASSERT_NE(GameController::Instance, nullptr);
    EXPECT_NE(GameController::Instance, first);
    EXPECT_EQ(ActiveScene(), "Game");
    // The restart is pressed while the pause holds the scale at 0. If the scale were carried over,
    // the new battle would stand still.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Step(), &GameController::RefreshGold);
    EXPECT_EQ(LiveUnits(GameModel::PlayerTroops), 0u);
    EXPECT_EQ(LiveUnits(GameModel::EnemyTroops), 0u);
    // Gold grows with the level. At level 1 this gives 200 + 44 * 1 = 244, the figure the Clear
    // test expects.
    EXPECT_EQ(GameModel::Gold, 200 + 44 * level);
    EXPECT_EQ(GameModel::Level(), level);
}

TEST_F(GameFlowTest, ClearGivesBackTheGoldAndTheCells) {
    StartPlacement();
    PlaceUnits(1, 5);
    ASSERT_EQ(LiveUnits(GameModel::PlayerTroops), 5u);
    // A taken cell hides its button. This corner cell is among the five filled by PlaceUnits, so
    // its button can serve as the sign that Clear frees cells as well as gold.
    EXPECT_FALSE(Active("FormationButton -3 -3"));
    Tap("Clear button");
    Frames(1);
    EXPECT_EQ(LiveUnits(GameModel::PlayerTroops), 0u);
    // The full starting sum for level 1, 200 + 44, so nothing of the price of the five units is
    // lost.
    EXPECT_EQ(GameModel::Gold, 244);
    EXPECT_TRUE(Active("FormationButton -3 -3"));
    // The cleared cells take units again.
    PlaceUnits(1, 2);
    EXPECT_EQ(LiveUnits(GameModel::PlayerTroops), 2u);
}

TEST_F(GameFlowTest, DefeatKeepsTheLevelAndReloadsTheBattle) {
    engine::PlayerPrefs::SetInt("LEVEL", 12);
    StartPlacement();
    StartBattle(1);
    // The army is one larger than the level here: level 12 sends 13.
    EXPECT_EQ(LiveUnits(GameModel::EnemyTroops), 13u);
    // The new controller may be built where the old one was freed: told apart by handle.
    const engine::HandleId lost = GameController::Instance->Handle();
    // The last unit falls in the fight.
    Seconds(1.5f);
    // Lives are set to 0 instead of emptying the lists with KillAll, so the units must leave the
    // list through their own handling of death during the next frames.
    for (const auto& unit : GameModel::PlayerTroops)
        if (unit) unit->gameObject().GetComponent<Character>()->lives = 0;
    Frames(2);
    EXPECT_EQ(LiveUnits(GameModel::PlayerTroops), 0u);
    EXPECT_EQ(Step(), &GameController::IdleAfterDefeat);
    // The step changes within two frames, but the panel follows after a delay, hence a wait with a
    // limit and not a plain check.
    ASSERT_TRUE(RunUntil([] { return Active("Game over panel"); }, 2.1f));
    EXPECT_FALSE(Active("Victory panel"));
    EXPECT_EQ(GameModel::Level(), 12);
    EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);
    // Instance is tested before its handle is read, because there may be no controller for a
    // moment while one scene gives way to the next.
    ASSERT_TRUE(RunUntil(
        [lost] { return GameController::Instance && GameController::Instance->Handle() != lost; }, 0.6f));
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_EQ(GameModel::Level(), 12);
}

TEST_F(GameFlowTest, BothArmiesGoneInOneFrameIsAVictory) {
    StartPlacement();
    StartBattle(2);
    // Gets past the first second, in which no result is declared. Otherwise the single frame after
    // the kills could not bring a decision.
    Seconds(1.1f);
    ASSERT_EQ(Step(), &GameController::CheckBattleEnd);
    // Both lists are emptied between two frames, so the controller meets them empty in the same
    // check. The tie must go to the player: the level rises from 1 to 2.
    KillAll(GameModel::PlayerTroops, GameModel::PlayerTroopObjects);
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    Frames(1);
    EXPECT_EQ(Step(), &GameController::IdleAfterVictory);
    EXPECT_EQ(GameModel::Level(), 2);
    // Later list changes decide nothing more.
    Seconds(1.0f);
    EXPECT_EQ(Step(), &GameController::IdleAfterVictory);
    EXPECT_EQ(GameModel::Level(), 2);
    ASSERT_TRUE(RunUntil([] { return Active("Victory panel"); }, 3.0f));
    EXPECT_FALSE(Active("Game over panel"));
}

TEST_F(GameFlowTest, VictoryLogsTheTensOfTheNewLevel) {
    // One below a multiple of ten, so a single victory takes the level to 10 and brings the event
    // that is looked for in the log.
    engine::PlayerPrefs::SetInt("LEVEL", 9);
    StartPlacement();
    StartBattle(2);
    engine::LogCapture log;
    Seconds(1.1f);
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    Frames(1);
    EXPECT_EQ(GameModel::Level(), 10);
    EXPECT_TRUE(log.Contains("LOG EVENT: Level_By10 NEW 10"));
    // The battle is decided: the modes stay shut.
    GameController::Instance->OnButtonPremiumMode(PremiumMode::RPGMode);
    EXPECT_FALSE(GameModel::FPSMode);
    EXPECT_FALSE(GameController::Instance->_rocketMode->activeSelf());
}

TEST_F(GameFlowTest, NoDecisionInTheFirstSecond) {
    StartPlacement();
    StartBattle(2);
    // The enemies die at once, before the first second is over. The result is held back, not lost:
    // the controller stays in CheckBattleEnd and reaches victory when the second has passed, with
    // no further kill needed.
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    Frames(1);
    EXPECT_FALSE(GameController::Instance->Game1SecPassed());
    EXPECT_EQ(Step(), &GameController::CheckBattleEnd);
    ASSERT_TRUE(RunUntil([] { return Step() == &GameController::IdleAfterVictory; }, 1.2f));
    EXPECT_TRUE(GameController::Instance->Game1SecPassed());
    EXPECT_GT(GameController::Instance->battleTime, 1.0f);
}

TEST_F(GameFlowTest, ArmyNumberFollowsTheLevelUpTo21AndIsDrawnAbove) {
    // Up to level 21 the army number is the level itself. Both ends of the range and one value
    // between them are tried.
    for (int level : {1, 9, 21})
        EXPECT_EQ(GameController::ArmyNumber(level), level);
    std::set<int> drawn;
    // The levels run from 22 to 61, since i % 40 goes from 0 to 39. With 400 draws, a roughly even
    // choice among four armies leaves practically no chance that one of them stays out, so the
    // size check below does not fail by bad luck.
    for (int i = 0; i < 400; ++i) {
        const int n = GameController::ArmyNumber(22 + i % 40);
        ASSERT_GE(n, 22);
        ASSERT_LE(n, 25);
        drawn.insert(n);
    }
    EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(GameFlowTest, PlaySpawnsTheArmyOfTheLevel) {
    // For one level, the armies that may appear. Exactly one of them has to be in the scene.
    struct Case {
        int level;
        std::set<std::string> armies;
    };
    // Level 21 is the last with an army of its own and 22 the first with a drawn one. Level 40
    // shows that the draw goes on with the same four.
    for (const Case& c :
         {Case{21, {"EnemyArmy21"}}, Case{22, {"EnemyArmy22", "EnemyArmy23", "EnemyArmy24", "EnemyArmy25"}},
          Case{40, {"EnemyArmy22", "EnemyArmy23", "EnemyArmy24", "EnemyArmy25"}}}) {
        SCOPED_TRACE(c.level);
        engine::PlayerPrefs::SetInt("LEVEL", c.level);
        StartPlacement();
        StartBattle(1);
        int found = 0;
        for (const std::string& name : c.armies)
            if (FindAny(name)) ++found;
        EXPECT_EQ(found, 1);
        // Numbers 0 to 21 are the armies not open to the draw. At level 21 the one expected army
        // is skipped; at 22 and 40 all of them must be absent. FindAny also finds inactive
        // objects, so an army that is merely hidden would be noticed too.
        for (int n = 0; n < 22; ++n) {
            if (c.armies.contains("EnemyArmy" + std::to_string(n))) continue;
            EXPECT_EQ(FindAny("EnemyArmy" + std::to_string(n)), nullptr) << n;
        }
    }
}

// Each hands-on mode switches its own rig and screen, and leaving it brings the battle view back.
TEST_F(GameFlowTest, EachPremiumModeShowsItsOwnRigAndScreen) {
    struct Case {
        PremiumMode mode;
        bool fps;
        const char* rig;    // the object made active, or none
        const char* screen; // shown in place of the battle screen, or none
        bool battleUi;      // the battle screen stays
        const char* extra;  // a further object shown, or none
    };
    const Case cases[] = {
        {PremiumMode::SniperMode, true, "SniperMode", "Sniper UI", false, nullptr},
        {PremiumMode::RPGMode, true, "RocketMode", "Rocket UI", false, nullptr},
        {PremiumMode::HealingMode, false, nullptr, nullptr, true, "Healing tutorial"},
        {PremiumMode::PistolMode, false, nullptr, nullptr, true, nullptr},
        {PremiumMode::GrenadeMode, false, nullptr, nullptr, true, nullptr},
    };
    // One battle serves all the cases in turn, so whatever a mode failed to put back would show up
    // in the next round.
    StartPlacement();
    StartBattle(2);
    GameController* flow = GameController::Instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.mode));
        // The frame after this reading moves the clock on. Without it, a switch stamped with the
        // current time would equal `before`, and the strict comparison would fail.
        const float before = engine::Time::timeSinceLevelLoad();
        Frames(1);
        flow->OnButtonPremiumMode(c.mode);
        EXPECT_EQ(GameModel::FPSMode, c.fps);
        if (c.fps) {
            EXPECT_GT(GameModel::ModeSwitchTime, before);
        }
        // The check covers the rig that should be on and the one that should be off. c.rig is
        // tested for null first, because building a std::string from a null pointer is undefined
        // behaviour; the screens below are handled the same way.
        for (const char* rig : {"SniperMode", "RocketMode"})
            EXPECT_EQ(FindAny(rig)->activeSelf(), c.rig && std::string(c.rig) == rig) << rig;
        for (const char* screen : {"Sniper UI", "Rocket UI"})
            EXPECT_EQ(Active(screen), c.screen && std::string(c.screen) == screen) << screen;
        EXPECT_EQ(Active("Battle UI"), c.battleUi);
        if (c.fps) {
            EXPECT_FALSE(Active("Premium buttons"));
        }
        if (c.extra) {
            EXPECT_TRUE(Active(c.extra));
        }
        // Called after each case, also those that never set FPSMode: going back has to end in the
        // same battle view from any of them.
        flow->OnButtonBackToSpectatorMode();
        EXPECT_FALSE(GameModel::FPSMode);
        EXPECT_TRUE(Active("Battle UI"));
        EXPECT_TRUE(Active("Premium buttons"));
        EXPECT_FALSE(Active("Healing tutorial"));
        EXPECT_FALSE(FindAny("SniperMode")->activeSelf());
    }
}

TEST_F(GameFlowTest, PremiumModesOnlyDuringTheBattle) {
    StartPlacement();
    GameController* flow = GameController::Instance;
    // The controller is called directly, not through a button. A hidden button could not explain
    // the refusal, so the controller itself must turn the mode down before the battle.
    flow->OnButtonPremiumMode(PremiumMode::SniperMode);
    EXPECT_FALSE(GameModel::FPSMode);
    EXPECT_FALSE(flow->_sniperMode->activeSelf());
    StartBattle(2);
    flow->OnButtonPremiumMode(PremiumMode::SniperMode);
    EXPECT_TRUE(GameModel::FPSMode);
    EXPECT_TRUE(flow->_sniperMode->activeSelf());
    EXPECT_FALSE(Active("Battle UI"));
    flow->OnButtonBackToSpectatorMode();
    EXPECT_FALSE(GameModel::FPSMode);
    EXPECT_FALSE(flow->_sniperMode->activeSelf());
    EXPECT_TRUE(Active("Battle UI"));
    flow->OnButtonPremiumMode(PremiumMode::HealingMode);
    EXPECT_TRUE(Active("Battle UI"));
    EXPECT_TRUE(Active("Health bar glow"));
    // Entered straight from healing, without going back first. The pistol leaves the spectator
    // view in place, so FPSMode stays off.
    flow->OnButtonPremiumMode(PremiumMode::PistolMode);
    EXPECT_FALSE(GameModel::FPSMode);
}

} // namespace
} // namespace pinfolk::test

namespace pinfolk::test {
namespace {

// Window size in pixels, the parameter of the suite below.
struct WindowSize {
    int width, height;
};

// The flow fixture run once per window size. GoogleTest makes the parameter available in the
// constructor, which runs before SetUp, so the size is set before a scene is built.
class WindowSizeTest : public FlowFixture, public ::testing::WithParamInterface<WindowSize> {
  public:
    WindowSizeTest() {
        width_ = GetParam().width;
        height_ = GetParam().height;
    }
};

// Every button a player needs is on screen and takes its own taps, with the mouse as with a finger.
TEST_P(WindowSizeTest, BattleCanBePlayedThroughItsButtons) {
    StartPlacement();
    for (const char* name :
         {"Play button", "Clear button", "Unit button 1", "Surrender button", "Mission button"}) {
        SCOPED_TRACE(name);
        // An empty result means there is no such button to measure. The assertion after it ends
        // the test before the optional is read.
        const auto centre = engine::UiScreenCentre(name);
        ASSERT_TRUE(centre.has_value());
        EXPECT_GT(centre->x, 0.0f);
        EXPECT_LT(centre->x, static_cast<float>(width_));
        EXPECT_GT(centre->y, 0.0f);
        EXPECT_LT(centre->y, static_cast<float>(height_));
        // The raycast counts y from the opposite edge, so the value is turned over: in a window
        // 600 high, a centre at y 50 is asked for at 550.
        engine::GameObject* top = engine::EventSystem::current()->RaycastTopmost(
            {centre->x, static_cast<float>(height_) - centre->y});
        ASSERT_NE(top, nullptr);
        // The topmost object may be the button or something inside it, such as its label. Anything
        // else would lie over the button and catch the player's tap.
        EXPECT_TRUE(top->name() == name || top->transform().IsChildOf(FindAny(name)->transform()))
            << top->name();
    }
    // The geometry check is followed by real taps during the battle, where other buttons are on
    // screen than during placement.
    StartBattle(2);
    Tap("Pause button");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Tap("Resume button");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The shapes differ as well as the sizes: width to height is about 1.33, 1.78, 2.37 and, for the
// upright window, 0.56.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         ::testing::Values(WindowSize{800, 600}, WindowSize{1280, 720},
                                           WindowSize{2560, 1080}, WindowSize{720, 1280}));

} // namespace
} // namespace pinfolk::test
