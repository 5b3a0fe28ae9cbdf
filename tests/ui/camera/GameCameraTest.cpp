/*
 * Drives the battle camera in the full game scene with scripted mouse drags and held keys, and
 * checks that it pans the right way and stays between the castles' markers. The positions are read
 * through the scene's static instances, so a battle has to be started before any helper is used.
 * One test leaves the camera aside and checks where the enemy army stands.
 */
#include "battle/CastleVisuals.h"
#include "tests/game/flow/FlowFixture.h"
#include "ui/Inertia.h"

namespace pinfolk::test {
namespace {

// The battle camera in the whole "Game" scene, driven as a desktop player would: mouse drags and keys.
class GameCameraTest : public FlowFixture {
  protected:
    static engine::Transform& Camera() { return Inertia::Instance->transform(); }
    static float X() { return Camera().position().x; }
    static float MinX() { return PlayerCastleVisuals::Instance->CameraMinX->position().x; }
    static float MaxX() { return EnemyCastleVisuals::Instance->CameraMaxX->position().x; }
};

TEST_F(GameCameraTest, OnceTheBattleRunsADragAndTheArrowKeysSlideTheCameraBetweenTheCastles) {
    StartPlacement();
    StartBattle(2);
    ASSERT_NE(Inertia::Instance, nullptr);
    // X(), MinX() and MaxX() dereference these instances unchecked, so a missing one has to stop
    // the test here.
    ASSERT_TRUE(PlayerCastleVisuals::Instance && EnemyCastleVisuals::Instance);
    const float start = X();
    EXPECT_GT(start, MinX());

    Play("at 0 drag 1000 400 300 400 0.8\n");
    Seconds(1.0f);
    const float dragged = X();
    EXPECT_GT(dragged, start + 30.0f) << "a drag to the left looks to the right";

    Play("at 0 hold RightArrow 6\n");
    EXPECT_LT(X(), MaxX());
    EXPECT_GT(X(), MaxX() - 3.0f);

    Play("at 0 hold a 1\n");
    EXPECT_LT(X(), MaxX() - 40.0f);
    // Drags of 0.3 s starting 0.4 s apart leave 0.1 s between them, so each is a press of its own.
    Play("at 0 drag 300 400 1200 400 0.3\nat 0.4 drag 300 400 1200 400 0.3\nat 0.8 drag 300 400 1200 400 "
         "0.3\n");
    Seconds(3.0f);
    EXPECT_GT(X(), MinX());
    EXPECT_LT(X(), dragged);
}

class SmallWindowCameraTest : public GameCameraTest {
  public:
    // Set in the constructor because GoogleTest runs it before SetUp().
    SmallWindowCameraTest() {
        width_ = 800;
        height_ = 600;
    }
};

TEST_F(SmallWindowCameraTest, ADragPansInASmallWindowToo) {
    StartPlacement();
    StartBattle(1);
    const float start = X();
    Play("at 0 drag 700 300 200 300 0.5\n");
    EXPECT_GT(X(), start + 40.0f);
}

TEST_F(GameCameraTest, TheRealArmyOfTheLevelStandsOnTheEnemysHalf) {
    ASSERT_TRUE(RegisterBattlefieldContent()); // the real armies in place of the fixture's
    StartPlacement();
    StartBattle(1);
    // With no living enemies the loop below could pass without checking anything.
    ASSERT_GT(LiveUnits(GameModel::EnemyTroops), 0u);
    for (const auto& unit : GameModel::EnemyTroops) {
        ASSERT_TRUE(unit);
        EXPECT_GT(unit->position().x, 0.0f);
        EXPECT_EQ(unit->tag(), "Enemy");
    }
}

} // namespace
} // namespace pinfolk::test
