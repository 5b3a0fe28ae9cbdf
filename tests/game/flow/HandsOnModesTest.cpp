/*
 * Fights with the sniper rifle and the rocket launcher and uses healing, each through its
 * on-screen buttons. Chance is kept out by moving units to where the shot or tap will land, worked
 * out from the camera or the launch point, and by switching off what would make them walk away.
 * Results are read from the kill count, from the lives of units and from the round, reload and
 * slider objects. The recoil test needs no battle and runs its component alone in an empty world.
 */
#include "FlowFixture.h"

#include "battle/Character.h"
#include "battle/FPSRocket.h"
#include "content/ModePanels.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Slider.h"
#include "game/SniperModeController.h"
#include "game/SniperRecoil.h"
#include "model/BattleOutcome.h"

namespace pinfolk::test {
namespace {

// Helpers that put a target where the player aims. Both need a running battle scene, with its
// troop lists and main camera.
class HandsOnModesTest : public FlowFixture {
  protected:
    // The first enemy unit, moved to `point` and kept from walking away.
    static Character* EnemyAt(const engine::Vector3& point) {
        // References to units already gone give null and are passed over, so repeated calls move
        // on to the next enemy still there. With none left the result is null.
        for (const auto& ref : GameModel::EnemyTroopObjects)
            if (engine::GameObject* unit = ref.Get()) {
                Character* c = unit->GetComponent<Character>();
                if (!c) continue;
                // An agent left on would steer the unit away from the new position before the shot
                // arrives.
                if (engine::NavMeshAgent* agent = unit->GetComponent<engine::NavMeshAgent>())
                    agent->set_enabled(false);
                c->behaviourAction = nullptr;
                unit->transform().set_position(point);
                return c;
            }
        return nullptr;
    }
    // Where the centre of the view meets the battle ground.
    static engine::Vector3 CentreOnGround() {
        const engine::Camera* camera = engine::Camera::main();
        const engine::Ray ray =
            camera->ScreenPointToRay({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0.0f});
        // Distance along the ray to the height y = 3. From a camera at y = 23 with a direction of
        // y = -0.5, it is (3 - 23) / -0.5 = 40. The view must not be level, as the divisor would
        // then be 0.
        const float along = (3.0f - ray.origin.y) / ray.direction.y;
        return ray.origin + along * ray.direction;
    }
};

TEST_F(HandsOnModesTest, TheSniperKillsAnEnemyInItsSightsReloadsAndReturns) {
    StartPlacement();
    StartBattle(2);
    Tap("Sniper mode button");
    ASSERT_TRUE(GameModel::FPSMode);
    Seconds(0.5f);
    // The count is compared with this value and not with 0, since units may already have killed
    // enemies in the battle so far.
    const int killsBefore = BattleOutcome::enemiesKilled;
    // A target is placed anew for each round, because the last one may be dead and the recoil may
    // have moved the centre of the view.
    for (int shot = 0; shot < kSniperMagazine; ++shot) {
        if (Character* target = EnemyAt(CentreOnGround())) (void)target;
        Tap("Sniper shoot button");
        Seconds(0.2f);
    }
    EXPECT_GT(BattleOutcome::enemiesKilled, killsBefore);
    EXPECT_TRUE(Active("Sniper reload button")) << "the last round shows the reload";
    EXPECT_FALSE(Active("Sniper shoot button"));
    EXPECT_FALSE(Active("Sniper round 1"));
    Tap("Sniper reload button");
    EXPECT_TRUE(Active("Sniper shoot button"));
    EXPECT_TRUE(Active("Sniper round 5"));
    Tap("Sniper back button");
    EXPECT_FALSE(GameModel::FPSMode);
    EXPECT_TRUE(Active("Battle UI"));
}

TEST_F(HandsOnModesTest, RocketsBlastWhatTheyMeetAndAnEmptyMagazineReloadsInASecond) {
    GameModel::SetLevel(10); // an army of eleven: the blasts leave some standing
    StartPlacement();
    StartBattle(2);
    Tap("Rocket mode button");
    Seconds(0.5f);
    const int killsBefore = BattleOutcome::enemiesKilled;
    for (int shot = 0; shot < kRocketMagazine; ++shot) {
        // Looked up again for each shot, and asserted before use, so the aim follows the launcher
        // if it has moved.
        const engine::Transform* launch =
            FindAny("Rocket launch point") ? &FindAny("Rocket launch point")->transform() : nullptr;
        ASSERT_NE(launch, nullptr);
        // Where a rocket from the launch point comes down to its blast height.
        const engine::Vector3 from = launch->position(), dir = launch->forward();
        // The same reckoning as for the view, but down to the height at which the rocket bursts.
        const float along = (FPSRocket::kBlastHeight - from.y) / dir.y;
        EnemyAt(from + along * dir);
        Tap("Rocket shoot button");
        // Flight time plus a margin for the blast: a path of 40 at a speed of 20 would be given
        // 2.3 seconds.
        Seconds(along / FPSRocket::kSpeed + 0.3f);
    }
    EXPECT_GT(BattleOutcome::enemiesKilled, killsBefore);
    ASSERT_TRUE(Active("Rocket reload button"));
    Tap("Rocket reload button");
    EXPECT_TRUE(Active("Rocket reload slider"));
    EXPECT_FALSE(Active("Rocket shoot button"));
    EXPECT_FALSE(Active("Rocket reload button"));
    Seconds(0.5f);
    // The slider shows the part of the one-second reload that has passed, so half a second reads
    // 0.5. The tolerance allows for whole frames.
    EXPECT_NEAR(FindAny("Rocket reload slider")->GetComponent<engine::Slider>()->value(), 0.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_FALSE(Active("Rocket reload slider"));
    EXPECT_TRUE(Active("Rocket shoot button"));
    // Leaving by the back button takes the rocket rig down too, and the magazine stays as it was.
    Tap("Rocket shoot button");
    Tap("Rocket back button");
    EXPECT_FALSE(GameController::Instance->_rocketMode->activeSelf());
    EXPECT_FALSE(GameController::Instance->_sniperMode->activeSelf());
    Tap("Rocket mode button");
    // One round of the three was fired after the reload. Coming back to the mode must show two, so
    // leaving is no way to get a free reload.
    EXPECT_FALSE(Active("Rocket round 3"));
    EXPECT_TRUE(Active("Rocket round 2"));
}

TEST_F(HandsOnModesTest, HealingRestoresThePlayersWoundedUnitsAroundTheTapOnly) {
    StartPlacement();
    StartBattle(2);
    Tap("Healing mode button");
    ASSERT_TRUE(Active("Healing back button"));
    // Two wounded soldiers: one at the tapped point, one beyond the radius.
    std::vector<Character*> soldiers;
    for (const auto& ref : GameModel::PlayerTroopObjects)
        if (ref) soldiers.push_back(ref->GetComponent<Character>());
    // The test indexes the first two soldiers, so it must stop here if there are fewer.
    ASSERT_GE(soldiers.size(), 2u);
    const engine::Vector3 at = CentreOnGround();
    // All soldiers are halted, as one walking into or out of the healing radius would spoil the
    // result.
    for (Character* c : soldiers) {
        c->gameObject().GetComponent<engine::NavMeshAgent>()->set_enabled(false);
        c->behaviourAction = nullptr;
    }
    soldiers[0]->transform().set_position(at);
    soldiers[1]->transform().set_position(at + engine::Vector3(0, 0, 12));
    soldiers[0]->lives = soldiers[1]->lives = 10.0f;
    // A tap on the mode's own button spends nothing.
    Tap("Healing back button");
    // The tap above left the mode. Entering it again and healing successfully proves that the
    // charge was still there.
    Tap("Healing mode button");
    Frames(2);
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(at);
    // Taps in the script count y from the top, while the camera gives it from the bottom, hence
    // the subtraction.
    Play("at 0 tap " + std::to_string(static_cast<int>(screen.x)) + " " +
         std::to_string(static_cast<int>(engine::Screen::height() - screen.y)) + "\n");
    Frames(2);
    EXPECT_GT(soldiers[0]->lives, 10.0f);
    EXPECT_FLOAT_EQ(soldiers[1]->lives, 10.0f);
    EXPECT_FALSE(Active("Health bar glow")) << "the charge is spent";
}

// The camera's rise per shot is the same at any frame rate.
TEST_F(HandsOnModesTest, TheRecoilLiftsTheCameraAsFarAtAnyFrameRate) {
    // Adds up the lift over one simulated second. AddedHeight holds the share of the current
    // frame, so it has to be collected after each one. The world is reset so that no run inherits
    // recoil from the last.
    auto rise = [](float dt) {
        engine::World::Reset();
        auto* go = engine::GameObject::Create("Mode");
        go->AddComponent<SniperRecoil>();
        float total = 0.0f;
        for (float t = 0.0f; t < 1.0f; t += dt) {
            engine::World::Get().Frame(dt);
            total += SniperRecoil::AddedHeight;
        }
        return total;
    };
    const float at60 = rise(1.0f / 60.0f);
    EXPECT_GT(at60, 0.0f);
    // A lift given per frame regardless of its length would come out near half at 30 frames a
    // second and about 2.4 times as large at 144, far outside the 8 percent allowed for stepping.
    EXPECT_NEAR(rise(1.0f / 30.0f), at60, 0.08f * at60);
    EXPECT_NEAR(rise(1.0f / 144.0f), at60, 0.08f * at60);
    EXPECT_EQ(SniperRecoil::AddedHeight, 0.0f) << "nothing left once the recoil is over";
}

} // namespace
} // namespace pinfolk::test
