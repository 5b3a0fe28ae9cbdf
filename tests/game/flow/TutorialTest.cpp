#include <string>

#include "battle/CharacterManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Text.h"
#include "game/TutorialController.h"
#include "model/LocationInfo.h"
#include "tests/game/flow/FlowFixture.h"

namespace pinfolk::test {
namespace {

// The first battle's tutorial in the battle scene, followed as a new player would.
class TutorialTest : public FlowFixture {
  protected:
    static std::string Text() {
        engine::GameObject* text = engine::GameObject::Find("Tutorial text");
        return text && text->activeInHierarchy() ? text->GetComponent<engine::Text>()->text() : std::string();
    }
    static TutorialController& Tutorial() {
        return *engine::GameObject::Find("Tutorial")->GetComponent<TutorialController>();
    }
    // The first hint shown; empty when none is.
    static std::string AnyHint() {
        for (const char* name :
             {"Tutorial text panel", "Castle icons", "Arrow swipe right", "Arrow swipe left",
              "Arrow gold miner", "Arrow soldier", "Arrow attack", "Arrow play"})
            if (Active(name)) return name;
        return {};
    }
    void StartFirstBattle(bool ordersOffered = false) {
        engine::PlayerPrefs::SetInt("LEVEL", 0);
        GameModel::LocationInfo = LocationInfo("0_0", 0, 0, 0, 0, "First", 0, ordersOffered);
        LoadGame();
    }
    void Place(int troop, int count, int column) {
        std::string script = "at 0 tap-object Unit button " + std::to_string(troop) + "\n";
        for (int i = 0; i < count; ++i)
            script +=
                "at 0 tap-object FormationButton " + std::to_string(column) + " " + std::to_string(i) + "\n";
        Play(script);
    }
};

TEST_F(TutorialTest, TheFirstBattleAsksForEachStepInTurnAndEndsWithTheAttack) {
    StartFirstBattle();
    Seconds(0.3f);
    EXPECT_FALSE(Active("Game UI"));
    EXPECT_FALSE(Active("Unit actions"));
    EXPECT_EQ(Text(), "");
    Seconds(1.3f);
    EXPECT_EQ(Text(), "Swipe!");
    EXPECT_TRUE(Active("Arrow swipe right"));
    EXPECT_TRUE(Active("Castle icons"));

    // Back to the player's castle before the enemy's: nothing yet.
    Play("at 0 hold LeftArrow 1\n");
    EXPECT_TRUE(Active("Arrow swipe right"));
    Play("at 0 hold RightArrow 5\n");
    EXPECT_TRUE(TutorialController::CameraNearEnemyCastle());
    EXPECT_TRUE(Tutorial().swipedRight);
    EXPECT_TRUE(Active("Arrow swipe left"));
    EXPECT_FALSE(Active("Arrow swipe right"));
    EXPECT_EQ(Text(), "Swipe!");
    Play("at 0 hold LeftArrow 5\n"); // back at the player's castle, and a second later the miners
    EXPECT_EQ(Text(), "Train 2 Gold Miners");
    EXPECT_TRUE(Active("Arrow gold miner"));
    ASSERT_TRUE(Active("Game UI"));

    // Placements on the grid count: the second miner ends the step, the third soldier the next.
    Place(0, 1, 0);
    EXPECT_EQ(CharacterManager::TrainedGoldMiners, 1);
    EXPECT_EQ(Text(), "Train 2 Gold Miners");
    Place(0, 1, 1);
    EXPECT_EQ(AnyHint(), std::string());
    Seconds(1.1f);
    EXPECT_EQ(Text(), "Train 3 Soldiers");
    EXPECT_TRUE(Active("Arrow soldier"));
    Place(1, 3, 2);
    EXPECT_EQ(CharacterManager::TrainedSoldiers, 3);
    EXPECT_EQ(AnyHint(), std::string());

    // This location has no order buttons: they stay hidden, and the play button gives the attack.
    Seconds(1.1f);
    EXPECT_TRUE(Active("Arrow play"));
    EXPECT_FALSE(Active("Attack button"));
    Tap("Play button");
    Seconds(0.5f);
    EXPECT_EQ(AnyHint(), std::string());
    EXPECT_EQ(Tutorial()._tutorialAction, &TutorialController::EmptyStep);
}

TEST_F(TutorialTest, WhereTheLocationHasOrderButtonsTheyComeBackForTheAttackStep) {
    StartFirstBattle(true);
    Seconds(1.6f);
    CharacterManager::TrainedSoldiers = 3; // placed early, as counted
    CharacterManager::TrainedGoldMiners = 2;
    Play("at 0 hold RightArrow 5\nat 5.1 hold LeftArrow 5\n");
    // Each step ends in its first frame.
    ASSERT_TRUE(
        RunUntil([] { return Tutorial()._tutorialAction == &TutorialController::SoldierWatch; }, 3.0f));
    Frames(2);
    EXPECT_EQ(AnyHint(), std::string());
    GameModel::PlayerAttack(); // an attack before its step does nothing
    Seconds(25.5f);
    EXPECT_FALSE(Active("Unit actions"));
    Seconds(1.0f);
    EXPECT_TRUE(Active("Attack button"));
    Seconds(1.0f);
    EXPECT_TRUE(Active("Arrow attack"));
    Tap("Attack button");
    EXPECT_EQ(AnyHint(), std::string());
}

TEST_F(TutorialTest, OtherBattlesShowNoHint) {
    engine::PlayerPrefs::SetInt("LEVEL", 1);
    LoadGame();
    Seconds(3.0f);
    EXPECT_EQ(AnyHint(), std::string());
    EXPECT_TRUE(Active("Game UI"));
    Place(0, 2, 0);
    EXPECT_EQ(CharacterManager::TrainedGoldMiners, 0);
}

TEST_F(TutorialTest, TheMapArrowGoesForGoodOnceALocationWasPressed) {
    struct Case {
        const char* stored; // none: a fresh store
        bool shownAtStart;
    } cases[] = {{nullptr, true}, {"FIRST_MISSION_PRESSED", false}, {"TUTORIAL_FINISHED", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "fresh");
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetInt(c.stored, 1);
        engine::GameObject::Create("Arrow")->AddComponent<TutorialArrowFirstMission>();
        Frames(2);
        EXPECT_EQ(engine::GameObject::Find("Arrow") != nullptr, c.shownAtStart);
        GameModel::RaiseLocationButtonPressed();
        Frames(1);
        EXPECT_EQ(engine::GameObject::Find("Arrow"), nullptr);
        EXPECT_TRUE(GameModel::IsFirstMissionPressed());
    }
}

} // namespace
} // namespace pinfolk::test
