/*
 * Runs the battle scene from loading to a won battle and on into the next one. The first test
 * checks that the objects looked up by name or tag exist and that the start panel gives way to the
 * battle panel. The second places units, lets the fight play out and follows level, gold and enemy
 * count into the reloaded scene.
 */
#include "FlowFixture.h"
#include "model/BattleOutcome.h"

namespace pinfolk::test {
namespace {

class BattleRunTest : public FlowFixture {};

TEST_F(BattleRunTest, SceneHoldsWhatThePartsFindByName) {
    LoadGame();
    // FindAny also returns inactive objects, so panels hidden at the start pass as long as they
    // were built.
    for (const char* name : {"Manager",
                             "GameController",
                             "Main Camera",
                             "Canvas",
                             "Game UI",
                             "Play button",
                             "Clear button",
                             "gold text",
                             "added gold text",
                             "Character panel",
                             "FormationButtons",
                             "CharacterManager",
                             "Game panel",
                             "Mission",
                             "Amount of units label",
                             "Player castle strength bar",
                             "Enemy castle strength bar",
                             "Show/hide units",
                             "Show/hide minimap",
                             "GameSounds"})
        EXPECT_NE(FindAny(name), nullptr) << name;
    EXPECT_NE(GameController::Instance, nullptr);
    EXPECT_NE(Manager::Instance, nullptr);
    EXPECT_NE(GameUI::Instance, nullptr);
    EXPECT_FALSE(engine::GameObject::FindGameObjectsWithTag("Player Castle").empty());
    EXPECT_FALSE(engine::GameObject::FindGameObjectsWithTag("Enemy Castle").empty());
    EXPECT_FALSE(BattleOutcome::gameOver);
    // The start panel fades within a second and the battle panel takes its place.
    Seconds(1.0f);
    EXPECT_FALSE(Active("Start panel"));
    EXPECT_TRUE(Active("Game panel"));
    EXPECT_TRUE(Active("Play button"));
    EXPECT_FALSE(Active("Victory panel"));
    EXPECT_FALSE(Active("Game over panel"));
    EXPECT_FALSE(Active("Battle UI"));
    // The start gold at level 1 is 200 + 44 * 1 = 244; the second test finds 288 at level 2.
    EXPECT_EQ(GameModel::Gold, 244);
}

TEST_F(BattleRunTest, WonBattleRaisesTheLevelAndTheNextBattleIsHarder) {
    LoadGame();
    Seconds(1.0f);
    ASSERT_EQ(GameModel::Level(), 1);
    PlaceUnits(1, 6);
    ASSERT_EQ(LiveUnits(GameModel::PlayerTroops), 6u);
    // Each soldier costs 30, so six leave 244 - 180 = 64.
    EXPECT_EQ(GameModel::Gold, 244 - 6 * 30);
    Tap("Play button");
    EXPECT_TRUE(Active("Battle UI"));
    EXPECT_FALSE(Active("Game UI"));
    EXPECT_FALSE(Active("FormationButtons"));
    // Every spawn point of the army has made its unit within 0.1 s.
    Seconds(0.2f);
    // Army 1 holds 1 + 1 soldiers; after the win, army 2 brings three.
    EXPECT_EQ(LiveUnits(GameModel::EnemyTroops), 2u);

    // The fight is not forced, so the limit of 90 seconds is generous; the wait ends as soon as
    // the panel shows.
    ASSERT_TRUE(RunUntil([] { return Active("Victory panel"); }, 90.0f))
        << "enemies left " << LiveUnits(GameModel::EnemyTroops) << ", player units "
        << LiveUnits(GameModel::PlayerTroops);
    EXPECT_EQ(GameModel::Level(), 2);
    // The new level must be in the stored preferences as well as in the model.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", 0), 2);
    EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);
    EXPECT_TRUE(GameModel::LocationInfo->IsComplete());

    // Without a map the battle scene comes again, at the new level.
    GameController* won = GameController::Instance;
    // The instance is also checked for null, because a moment without a controller during the
    // reload must not pass as the new scene.
    ASSERT_TRUE(
        RunUntil([won] { return GameController::Instance && GameController::Instance != won; }, 8.0f));
    EXPECT_EQ(GameModel::Level(), 2);
    Frames(2);
    EXPECT_EQ(GameModel::Gold, 200 + 44 * 2);
    EXPECT_TRUE(LiveUnits(GameModel::PlayerTroops) == 0);
    // The reloaded scene has its own start fade, which has to end before units are placed.
    Seconds(1.0f);
    StartBattle(2);
    EXPECT_EQ(LiveUnits(GameModel::EnemyTroops), 3u);
}

} // namespace
} // namespace pinfolk::test
