#include <string>

#include "battle/CharacterManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Image.h"
#include "tests/game/flow/FlowFixture.h"
#include "ui/CamController.h"
#include "ui/Inertia.h"
#include "ui/Mobile.h"
#include "ui/Settings.h"

namespace pinfolk::test {
namespace {

// The on-screen controls of the battle screen, clicked as a desktop player would.
class BattleControlsTest : public FlowFixture {
  protected:
    static Mobile& Controls() {
        engine::GameObject* go = engine::GameObject::Find(Mobile::kObjectName);
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<Mobile>();
    }
    static engine::Transform& Camera() { return engine::Camera::main()->transform(); }
    // Presses the named button and keeps it down for `seconds`.
    void HoldButton(const std::string& name, float seconds) {
        const auto at = ResolveTapTarget(name);
        ASSERT_TRUE(at) << name;
        const std::string x = std::to_string(at->x), y = std::to_string(at->y);
        Play("at 0 drag " + x + " " + y + " " + x + " " + y + " " + std::to_string(seconds) + "\n");
    }
    static engine::Color DeployTint() {
        return engine::GameObject::Find(Mobile::kDeployButton)->GetComponent<engine::Image>()->color();
    }
};

TEST_F(BattleControlsTest, HeldPanButtonsMoveTheCameraAtTheSettingsSpeedWithinTheBounds) {
    StartPlacement();
    const engine::Vector3 start = Camera().position();
    HoldButton("Pan right button", 1.0f);
    EXPECT_NEAR(Camera().position().x - start.x, CamController::movespeed, 0.1f * CamController::movespeed);
    EXPECT_FLOAT_EQ(Camera().position().y, start.y);

    // Opposite buttons together: out and back by the same amount in the same frame.
    Mobile& m = Controls();
    const engine::Vector3 before = Camera().position();
    m.moveCameraButtonDown("left");
    m.moveCameraButtonDown("right");
    m.moveCameraButtonDown("up");
    m.moveCameraButtonDown("down");
    Seconds(1.0f);
    EXPECT_EQ(Camera().position(), before);
    m.moveCameraButtonUp("right");
    m.moveCameraButtonUp("up");
    m.moveCameraButtonUp("Left"); // not a direction: the left pan stays held
    m.moveCameraButtonUp("sideways");
    EXPECT_TRUE(m.panLeft);

    // Held long enough to leave the field: the camera stops at the player's marker and above the ground.
    Seconds(30.0f);
    EXPECT_FLOAT_EQ(Camera().position().x, battlefield::kCameraMinX);
    EXPECT_GE(Camera().position().y, m.boundsMin.y);
    m.moveCameraButtonUp("left");
    Seconds(30.0f);
    EXPECT_GE(Camera().position().y, m.boundsMin.y);
    EXPECT_LE(Camera().position().z, m.boundsMax.z);
    const engine::Vector3 low = Camera().position();
    m.moveCameraButtonUp("down");
    Seconds(0.5f);
    EXPECT_EQ(Camera().position(), low);
}

TEST_F(BattleControlsTest, DeployModeHoldsTheCameraAndSelectionModeEndsIt) {
    StartPlacement();
    CharacterManager& army = *CharacterManager::Instance;
    army.selectCharacters();
    ASSERT_TRUE(CharacterManager::selectionMode);
    EXPECT_FALSE(Mobile::camEnabled);

    // Deploy mode on ends selection mode first; the button turns red and the camera stays held.
    Tap(std::string(Mobile::kDeployButton));
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_FALSE(CharacterManager::selectionMode);
    EXPECT_FALSE(Mobile::camEnabled);
    EXPECT_EQ(DeployTint(), engine::Color::Red());
    const engine::Vector3 held = Camera().position();
    HoldButton("Pan right button", 0.5f);
    EXPECT_EQ(Camera().position(), held);

    // Selection mode on while deploying: deploy mode goes and the camera stays held until selection ends.
    army.selectCharacters();
    EXPECT_FALSE(Mobile::deployMode);
    EXPECT_EQ(DeployTint(), engine::Color::White());
    EXPECT_FALSE(Mobile::camEnabled);
    army.selectCharacters();
    EXPECT_TRUE(Mobile::camEnabled);
    HoldButton("Pan right button", 0.5f);
    EXPECT_GT(Camera().position().x, held.x);

    // Left on at the end of a battle, deploy mode does not hold the next battle's camera.
    Tap(std::string(Mobile::kDeployButton));
    ASSERT_TRUE(Mobile::deployMode);
    StartPlacement();
    EXPECT_FALSE(Mobile::deployMode);
    EXPECT_TRUE(Mobile::camEnabled);
    EXPECT_EQ(DeployTint(), engine::Color::White());

    Tap(std::string(Mobile::kSwitchButton));
    EXPECT_TRUE(Mobile::selectionModeMove);
    EXPECT_EQ(engine::GameObject::Find(Mobile::kSwitchButton)->GetComponentInChildren<engine::Text>()->text(),
              "Move units");
}

TEST_F(BattleControlsTest, ButtonsShowOnlyWhileTheBattleIsPlayed) {
    LoadGame();
    EXPECT_FALSE(Active("Buttons")) << "under the start cover";
    Seconds(1.0f);
    EXPECT_TRUE(Active("Buttons"));
    Tap("Settings button");
    EXPECT_FALSE(Active("Buttons"));
    Tap("Settings close button");
    EXPECT_TRUE(Active("Buttons"));
    StartBattle(3);
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    ASSERT_TRUE(RunUntil([] { return BattleOutcome::victory; }, 3.0f));
    Frames(2);
    EXPECT_FALSE(Active("Buttons"));
}

} // namespace
} // namespace pinfolk::test
