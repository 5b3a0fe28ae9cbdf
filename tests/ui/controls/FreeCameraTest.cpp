/*
 * Plays scripted keys, mouse moves and touches against two camera components and checks where each
 * camera ends up. The fixture resets the global input, UI and store state, starts a parsed script
 * and then steps the world frame by frame, so nothing moves until frames are run. Within a test
 * the camera keeps its position and angles from one script to the next, which makes the order of
 * the scripts part of the expected numbers. The orbit test builds its own world twice and compares
 * the two outcomes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/PlayerPrefs.h"
#include "model/Globals.h"
#include "ui/CamController.h"
#include "ui/Mobile.h"
#include "ui/SmoothCameraOrbit.h"
#include "ui/UiGlobals.h"

namespace pinfolk {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A camera with the free-look component in an empty world, played with scripted input on an 800 x 600
// screen; the store lives in memory.
class FreeCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        ResetUiGlobals(GlobalsScope::Run);
        engine::InstallInput();
        engine::InputSystem::Get().ResetState();
        engine::InputSystem::Get().SetScreenSize(800, 600);
        engine::PlayerPrefs::Open(":memory:");
        engine::PlayerPrefs::DeleteAll();
        camera_ = engine::GameObject::Create("Camera");
        camera_->transform().set_position({0, 10, 0});
    }
    // Camera speeds and the touch flags are static, so they outlive a test; the globals are reset
    // on both sides of each one.
    void TearDown() override {
        engine::InputSystem::Get().ResetState();
        ResetUiGlobals(GlobalsScope::Run);
        engine::PlayerPrefs::Close();
        engine::Log::SetQuiet(false);
    }
    // The seconds must outlast the script, or its last events would run into the next call. A
    // script that fails to parse ends only this function, since ASSERT_TRUE returns from the
    // function it stands in; the calling test goes on.
    static void Play(const std::string& script, float seconds) {
        engine::InputScript s = engine::ParseInputScript(script);
        ASSERT_TRUE(s.ok()) << s.error;
        engine::ScriptedInput::Start(std::move(s.commands));
        Run(seconds);
    }
    // Rounds to the nearest whole number of frames because the float quotient may fall just below
    // it: 1.2 s at 1/60 s is 72 frames, where a plain cast could give 71.
    static void Run(float seconds, float dt = kDt) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i)
            engine::World::Get().Frame(dt);
    }
    // The single frame lets the component start, which applies the stored camera settings, so the
    // store must be filled before this call.
    CamController* Free() {
        auto* c = camera_->AddComponent<CamController>();
        Run(kDt);
        return c;
    }
    engine::Vector3 At() const { return camera_->transform().position(); }
    engine::GameObject* camera_ = nullptr;
};

TEST_F(FreeCameraTest, OnTheDesktopKeysMoveTheMiddleButtonLooksAndTheWheelGoesForward) {
    CamController* c = Free();
    EXPECT_FLOAT_EQ(CamController::movespeed, 20.0f) << "without a settings screen the camera still moves";
    // One second at 20 units per second gives 20 units; the tolerance of 0.5 covers one frame more
    // or less, 20 / 60 = 0.33. The keys come before any look, while the camera's own axes still
    // match the world's.
    Play("at 0 hold d 1\n", 1.2f);
    EXPECT_NEAR(At().x, 20.0f, 0.5f);
    Play("at 0 hold w 0.5\n", 0.7f);
    EXPECT_NEAR(At().y, 20.0f, 0.5f);

    // A primary-button drag does not look; the middle button does, and the pitch keeps within the limit.
    Play("at 0 drag 100 300 700 300 0.5\n", 0.7f);
    EXPECT_FLOAT_EQ(c->yaw, 0.0f);
    Play("at 0 middle-drag 100 300 700 300 0.5\n", 0.7f);
    EXPECT_GT(c->yaw, 5.0f);
    Play("at 0 middle-drag 400 0 400 590 0.2\nat 0.3 middle-drag 400 0 400 590 0.2\n"
         "at 0.6 middle-drag 400 0 400 590 0.2\nat 0.9 middle-drag 400 0 400 590 0.2\n",
         1.3f);
    EXPECT_FLOAT_EQ(c->pitch, CamController::clampAngle);
    const float yaw = c->yaw;
    for (int i = 0; i < 8; ++i)
        Play("at 0 middle-drag 0 300 790 300 0.1\n", 0.2f);
    EXPECT_GT(c->yaw, yaw + 100.0f) << "the yaw is not wrapped";

    // The wheel moves along the camera's own forward axis; touches do nothing here.
    const engine::Vector3 before = At();
    const engine::Vector3 forward = camera_->transform().forward();
    Play("at 0 scroll 0.5\n", 0.1f);
    const engine::Vector3 moved = At() - before;
    // The wheel value counts for one frame: 0.5 * 1/60 * 300 = 2.5 units.
    EXPECT_NEAR(glm::length(moved), 0.5f * kDt * CamController::zoomSpeed, 1e-3f);
    EXPECT_GT(glm::dot(moved, forward), 0.0f);
    const engine::Vector3 still = At();
    Play("at 0 pinch 400 300 100 300 0.3\n", 0.5f);
    EXPECT_EQ(At(), still);
}

TEST_F(FreeCameraTest, WithOnScreenControlsTouchesTurnAndPinchUnlessTheControlsHoldTheCamera) {
    // An object of this name is enough, because the camera finds the touch controls by name; no
    // Mobile component is attached.
    engine::GameObject::Create(std::string(Mobile::kObjectName));
    CamController* c = Free();
    Play("at 0 hold d 0.5\nat 0 middle-drag 100 300 700 300 0.3\n", 0.6f);
    EXPECT_EQ(At(), engine::Vector3(0, 10, 0));
    EXPECT_FLOAT_EQ(c->yaw, 0.0f);

    Play("at 0 drag 100 300 700 300 0.3\n", 0.5f);
    EXPECT_GT(c->yaw, 0.0f);
    const float yaw = c->yaw;
    Play("at 0 pinch 400 300 100 300 0.3\n", 0.5f); // spreading the fingers goes forward
    const engine::Vector3 pinched = At();
    // Each pixel the fingers spread moves the camera 0.005 * 300 = 1.5 units.
    EXPECT_GT(glm::dot(pinched - engine::Vector3(0, 10, 0), camera_->transform().forward()), 1.0f);

    // Deploy mode holds the camera: one finger no longer turns it, two no longer move it.
    Mobile::camEnabled = false;
    Play("at 0 drag 100 300 700 300 0.3\nat 0.4 pinch 400 300 100 300 0.3\n", 0.9f);
    EXPECT_FLOAT_EQ(c->yaw, yaw);
    EXPECT_EQ(At(), pinched);
}

TEST_F(FreeCameraTest, StoredSpeedsAndTheTwoPlayerLeftSide) {
    // Stored before the component is added, because the camera applies the store when it starts.
    engine::PlayerPrefs::SetFloat("camMoveSpeed", 40.0f);
    engine::PlayerPrefs::SetFloat("camClampAngle", -3.0f); // refused: the default holds
    camera_->transform().set_position({-30, 10, 0});
    camera_->transform().set_localEulerAngles({10, 30, 0});
    camera_->AddComponent<CamController>()->multiplayer = true;
    Run(kDt);
    CamController* c = camera_->GetComponent<CamController>();
    EXPECT_FLOAT_EQ(CamController::movespeed, 40.0f);
    EXPECT_FLOAT_EQ(CamController::clampAngle, 80.0f);
    // Starting at x = -30 turns the two-player camera round: 30 + 180 = 210.
    EXPECT_NEAR(c->yaw, 210.0f, 1e-3f);
    EXPECT_NEAR(c->pitch, 10.0f, 1e-3f);
}

// One turn at most is added or taken off before the limits apply: -400 becomes -40, while 720
// becomes 360 and then 80. Exactly -360 is not wrapped, so it gives -80 and not 0.
TEST(SmoothCameraOrbit, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float a, expected;
    } cases[] = {{-400, -40}, {400, 40}, {-90, -80}, {720, 80}, {30, 30}, {-360, -80}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SmoothCameraOrbit::ClampAngle(c.a, -80, 80), c.expected) << c.a;
}

// The orbit, dragged, zoomed and left alone, at two frame rates: the same motion at 30 and 120 frames a
// second, within its limits.
TEST_F(FreeCameraTest, OrbitKeepsItsLimitsAndItsSpeedAtAnyFrameRate) {
    struct Result {
        float xDeg, yDeg, distance;
    };
    // Each run needs a new world and camera, or the second would start from the first one's angles
    // and distance. Play steps at kDt in both runs; dt sets the first frame and the frames of the
    // four seconds left alone.
    const auto run = [this](float dt) {
        engine::InputSystem::Get().ResetState();
        engine::World::Reset();
        camera_ = engine::GameObject::Create("Camera");
        auto* orbit = camera_->AddComponent<SmoothCameraOrbit>();
        Run(dt, dt);
        EXPECT_NE(engine::GameObject::Find("Cam Target"), nullptr);
        Play("at 0 drag 400 300 400 0 0.5\n", 1.0f); // far up: the angle stops at its limit
        EXPECT_FLOAT_EQ(orbit->yDeg, -80.0f);
        Play("at 0 scroll -5\n", 0.5f);
        EXPECT_FLOAT_EQ(orbit->desiredDistance, 20.0f);
        Play("at 0 scroll 50\n", 2.0f);
        EXPECT_FLOAT_EQ(orbit->desiredDistance, 0.6f);
        const float before = orbit->xDeg;
        Run(4.0f, dt); // left alone: the self-turn
        EXPECT_GT(orbit->xDeg, before);
        return Result{orbit->xDeg, orbit->yDeg, orbit->currentDistance};
    };
    // Both drags end at the same limit, so the vertical angle must agree exactly, while the
    // self-turn may differ by 5 percent.
    const Result slow = run(1.0f / 30.0f), fast = run(1.0f / 120.0f);
    EXPECT_NEAR(slow.xDeg, fast.xDeg, 0.05f * std::abs(fast.xDeg));
    EXPECT_FLOAT_EQ(slow.yDeg, fast.yDeg);
    EXPECT_NEAR(slow.distance, fast.distance, 0.05f);
}

} // namespace
} // namespace pinfolk
