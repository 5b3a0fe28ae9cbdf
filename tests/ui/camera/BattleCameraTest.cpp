/*
 * Tests the panning battle camera in a bare world, without the game scene. Each call of Frame()
 * hands one closure to the feeder, which plays it as pointer, finger or key events in the input
 * phase; Inertia then moves the camera and the tests read its position. Frames last a fixed 1/60
 * s, so distances and waiting times can be counted in frames. The mode flags, shot times and
 * recoil are statics shared by all the tests, so SetUp gives them known values. Later tests cover
 * the touch path, the first-person view, the choice of camera position by aspect, the built rig
 * and the handover to a pan root.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Battlefield.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/SniperRecoil.h"
#include "model/GameModel.h"
#include "ui/CameraAspect.h"
#include "ui/Inertia.h"
#include "ui/MoveCamera.h"

namespace pinfolk {
namespace {

// Feeds the input system during the input phase, after it has started the frame.
class Feeder final : public engine::System {
  public:
    std::function<void(engine::InputSystem&)> next;
    void PollInput() override {
        if (next) {
            // Each closure runs for one frame only. A moved-from std::function has no specified
            // content, so next is cleared explicitly, and before the call.
            auto f = std::move(next);
            next = nullptr;
            f(engine::InputSystem::Get());
        }
    }
};

constexpr float kMinX = -115.0f, kMaxX = 115.0f;
constexpr float kDt = 1.0f / 60.0f;

// A camera with the pan between two markers, on a 1280 x 720 screen, with scripted pointer, touch and keys.
class BattleCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::RenderOptions options;
        options.headless = true;
        engine::InstallRender(options);
        SetScreen(1280, 720);
        engine::World::Reset();
        engine::InstallInput();
        engine::InputSystem::Get().ResetState();
        // The world gets the address of a fixture member, so TearDown has to remove it before the
        // fixture is destroyed.
        engine::World::Get().AddSystem(&feeder_);
        Inertia::UseMousePath = true;
        GameModel::FPSMode = false;
        // Ten seconds in the past, so that neither the pause after a mode switch nor the one after
        // a shot is running when a test starts.
        GameModel::ModeSwitchTime = -10.0f;
        GameModel::LastShotTime = -10.0f;
        SniperRecoil::AddedHeight = 0.0f;

        min_ = engine::GameObject::Create("CameraMinX");
        min_->transform().set_position({kMinX, 3, 0});
        max_ = engine::GameObject::Create("CameraMaxX");
        max_->transform().set_position({kMaxX, 3, 0});
        camera_ = engine::GameObject::Create("Main Camera");
        camera_->transform().set_position({0, 28, -42});
        inertia_ = camera_->AddComponent<Inertia>();
        inertia_->_minXPos = &min_->transform();
        inertia_->_maxXPos = &max_->transform();
        // Runs once with both markers set, so that a test begins with a camera that has already
        // had its first frame.
        Frame();
    }
    void TearDown() override {
        engine::World::Get().RemoveSystem(&feeder_);
        engine::World::Reset();
        engine::InputSystem::Get().ResetState();
        Inertia::UseMousePath = true;
        GameModel::FPSMode = false;
        engine::Log::SetQuiet(false);
    }

    // Both sizes have to change together: Window() flips y by the screen's height, while the input
    // system keeps its own size.
    static void SetScreen(int w, int h) {
        engine::Screen::SetResolution(w, h, false);
        engine::InputSystem::Get().SetScreenSize(w, h);
    }
    void Frame(std::function<void(engine::InputSystem&)> input = nullptr) {
        feeder_.next = std::move(input);
        engine::World::Get().Frame(kDt);
    }
    // Bottom-left pixels to the window's top-left ones.
    static engine::Vector2 Window(engine::Vector2 p) {
        // On a 720-pixel-high screen y 300 becomes 420.
        return {p.x, static_cast<float>(engine::Screen::height()) - p.y};
    }
    // Presses at `from`, moves `step` pixels each frame for `frames` frames, and lets go there.
    void Drag(engine::Vector2 from, engine::Vector2 step, int frames) {
        Frame([from](engine::InputSystem& in) { in.PointerDown(0, Window(from)); });
        engine::Vector2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += step;
            Frame([at](engine::InputSystem& in) { in.PointerMove(Window(at)); });
        }
        Frame([at](engine::InputSystem& in) { in.PointerUp(0, Window(at)); });
    }
    float X() const { return camera_->transform().position().x; }
    void PlaceAt(float x) {
        const engine::Vector3 p = camera_->transform().position();
        camera_->transform().set_position({x, p.y, p.z});
    }

    Feeder feeder_;
    engine::GameObject* min_ = nullptr;
    engine::GameObject* max_ = nullptr;
    engine::GameObject* camera_ = nullptr;
    Inertia* inertia_ = nullptr;
};

TEST_F(BattleCameraTest, TheDragAreaLeavesOutTheTopAndTheLeftStripAtAnySize) {
    struct Case {
        float x, y;
        int w, h;
        bool inside;
    };
    // The strip is a tenth of the width and the top starts at 85% of the height: 128 and 612 on
    // 1280 x 720, 40 and 850 on 400 x 1000. Points exactly on either limit are outside, and a
    // screen of no size has no drag area.
    const Case cases[] = {
        {640, 360, 1280, 720, true},  {640, 611, 1280, 720, true}, {640, 612, 1280, 720, false},
        {128, 360, 1280, 720, false}, {129, 360, 1280, 720, true}, {40, 100, 400, 1000, false},
        {41, 849, 400, 1000, true},   {41, 850, 400, 1000, false}, {3000, 100, 3840, 2160, true},
        {100, 100, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inertia::InDragArea({c.x, c.y}, c.w, c.h), c.inside)
            << c.x << "," << c.y << " on " << c.w << "x" << c.h;
}

TEST_F(BattleCameraTest, ADragPansTheOtherWayAndTheCameraSlidesOnAfterRelease) {
    Drag({900, 300}, {-10, 0}, 20); // "Mouse X" is 0.1 a pixel: -1 a frame
    const float released = X();
    // 20 moves of 1 unit make 20; the tolerance leaves room for one move more or less.
    EXPECT_NEAR(released, 20.0f, 1.01f);
    for (int i = 0; i < 30; ++i)
        Frame();
    const float slid = X();
    EXPECT_GT(slid, released + 1.0f);
    // Five seconds, long enough for the slide to fade.
    for (int i = 0; i < 300; ++i)
        Frame();
    EXPECT_LT(X() - slid, 5.0f) << "the slide dies away";
    EXPECT_NEAR(camera_->transform().position().y, 28.0f, 1e-4f) << "the spectator pan keeps the height";

    const float before = X();
    Drag({400, 300}, {10, 0}, 10);
    EXPECT_LT(X(), before - 9.0f);
}

TEST_F(BattleCameraTest, APressInTheTopOrLeftStripStartsNoDrag) {
    // Height 700 is above the limit of 612 and x 60 is left of 128. Both drags also stay within
    // their strip to the end.
    for (engine::Vector2 start : {engine::Vector2{640, 700}, engine::Vector2{60, 300}}) {
        const float before = X();
        Drag(start, {-10, -0.1f}, 10);
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_FLOAT_EQ(X(), before);
    }
}

TEST_F(BattleCameraTest, TheCameraNeverPassesAMarkerAndAStepThatWouldIsSkippedWhole) {
    struct Case {
        float start, pixelsPerFrame;
        int frames;
        float lo, hi; // where the camera ends
    };
    // A pixel is 0.1 unit and the sign flips. From 110, -10 pixels a frame aims at 111, which is
    // allowed, while -100 aims at 120, past the marker at 115.
    const Case cases[] = {
        {110.0f, -10.0f, 40, 114.0f, kMaxX},   // creeps up to the enemy's marker
        {110.0f, -100.0f, 3, 110.0f, 110.0f},  // a 10-unit step would pass it: skipped
        {-110.0f, 10.0f, 40, kMinX, -114.0f},  // the player's marker
        {-110.0f, 60.0f, 5, -110.0f, -110.0f}, // 6 units: skipped
        {0.0f, -400.0f, 60, 0.0f, kMaxX},      // a wild drag still stays inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " by " + std::to_string(c.pixelsPerFrame));
        PlaceAt(c.start);
        // Speed left over from the case before would carry the camera away from its new start.
        inertia_->speed = {0, 0, 0};
        inertia_->avgSpeed = {0, 0, 0};
        Drag({640, 300}, {c.pixelsPerFrame, 0}, c.frames);
        // Equal limits mark the cases in which every step is refused, so the camera has to be
        // exactly where it started.
        if (c.lo == c.hi) {
            EXPECT_FLOAT_EQ(X(), c.start) << "the step was skipped, not shortened";
        }
        // The slide after the release has to respect the markers too, so it is checked on each
        // frame for two seconds.
        for (int i = 0; i < 120; ++i) {
            Frame();
            ASSERT_LT(X(), kMaxX);
            ASSERT_GT(X(), kMinX);
        }
        if (c.lo != c.hi) {
            EXPECT_GE(X(), c.lo - 1e-3f);
            EXPECT_LE(X(), c.hi + 1e-3f);
        }
    }
}

TEST_F(BattleCameraTest, ArrowKeysAndADPanOnTheDesktopUpToTheMarkers) {
    struct Case {
        engine::KeyCode key;
        float direction;
    };
    for (const Case& c : {Case{engine::KeyCode::RightArrow, 1.0f}, Case{engine::KeyCode::D, 1.0f},
                          Case{engine::KeyCode::LeftArrow, -1.0f}, Case{engine::KeyCode::A, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        PlaceAt(0.0f);
        inertia_->speed = {0, 0, 0};
        // The key goes down once and stays down until the KeyUp below. This frame and the 59 after
        // it make up the one second.
        Frame([key = c.key](engine::InputSystem& in) { in.KeyDown(key); });
        for (int i = 0; i < 59; ++i)
            Frame();
        // Multiplying by the direction makes leftward travel positive, so one expected value
        // serves all four keys.
        EXPECT_NEAR(X() * c.direction, inertia_->keyPanSpeed, 2.0f) << "one second held";
        for (int i = 0; i < 300; ++i)
            Frame();
        // After five more seconds the camera rests close to the marker but, as the next check
        // demands, still short of it.
        EXPECT_NEAR(X(), c.direction > 0 ? kMaxX : kMinX, 1.5f);
        EXPECT_LT(std::abs(X()), kMaxX);
        Frame([key = c.key](engine::InputSystem& in) { in.KeyUp(key); });
        for (int i = 0; i < 60; ++i)
            Frame();
    }
}

TEST_F(BattleCameraTest, DragsWorkAtEveryWindowSize) {
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SetScreen(w, h);
        PlaceAt(0.0f);
        inertia_->speed = {0, 0, 0};
        // The start is given as a share of the window, which puts it inside the drag area at each
        // size, while the step stays in pixels.
        Drag({w * 0.6f, h * 0.4f}, {-10, 0}, 10);
        // 100 pixels pan 10 units whatever the window size.
        EXPECT_NEAR(X(), 10.0f, 1.01f);
        for (int i = 0; i < 200; ++i)
            Frame();
    }
}

TEST_F(BattleCameraTest, NothingMovesForAFifthOfASecondAfterAModeSwitch) {
    GameModel::ModeSwitchTime = engine::Time::timeSinceLevelLoad();
    // Eight moves with the press and the release are 10 frames, about 0.17 s, so the whole drag
    // falls within the pause.
    Drag({640, 300}, {-10, 0}, 8);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(BattleCameraTest, NearTheCastlesIsStrictlyWithinTenAndSevenOfTheMarkers) {
    struct Case {
        float x;
        bool nearPlayer, nearEnemy;
    };
    // The limits themselves do not count: -105 is not near the player's castle but -105.1 is, and
    // 108 is not near the enemy's but 108.1 is.
    for (const Case& c : {Case{kMinX + 10.0f, false, false}, Case{kMinX + 9.9f, true, false},
                          Case{kMaxX - 7.0f, false, false}, Case{kMaxX - 6.9f, false, true}}) {
        PlaceAt(c.x);
        EXPECT_EQ(inertia_->CameraNearPlayerCastle(), c.nearPlayer) << c.x;
        EXPECT_EQ(inertia_->CameraNearEnemyCastle(), c.nearEnemy) << c.x;
    }
}

TEST_F(BattleCameraTest, DisabledItDoesNothing) {
    inertia_->set_enabled(false);
    Drag({900, 300}, {-10, 0}, 10);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// ---- the touch path ----

class TouchCameraTest : public BattleCameraTest {
  protected:
    void SetUp() override {
        // Has to come first, since the base SetUp turns the mouse path on.
        BattleCameraTest::SetUp();
        Inertia::UseMousePath = false;
    }
    void Swipe(engine::Vector2 from, engine::Vector2 step, int frames) {
        // The same finger number is used for the press, the moves and the lift, so they form one
        // touch.
        Frame([from](engine::InputSystem& in) { in.FingerDown(7, Window(from)); });
        engine::Vector2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += step;
            Frame([at](engine::InputSystem& in) { in.FingerMove(7, Window(at)); });
        }
        Frame([at](engine::InputSystem& in) { in.FingerUp(7, Window(at)); });
    }
};

TEST_F(TouchCameraTest, ASwipePansATenthOfItsPixelsAndFlingsFarOnlyAwayFromTheMarkers) {
    PlaceAt(-10.0f); // more than 100 from both markers all the way
    Swipe({900, 300}, {-10, 0}, 15);
    Frame(); // the lifted finger is gone: the fling
    const float released = X();
    // 15 moves of 1 unit from -10 end at 5.
    EXPECT_NEAR(released, 5.0f, 1.1f);
    EXPECT_FALSE(inertia_->isDragging);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_GT(X(), released + 1.0f) << "the fling carries on";

    // Within 100 of a marker the smoothed speed restarts every frame: the fling is weak.
    PlaceAt(kMaxX - 90.0f);
    inertia_->speed = inertia_->avgSpeed = {0, 0, 0};
    // 20 moves of 2 units lead from 25 to about 65, which is within 100 of the enemy's marker all
    // the way.
    Swipe({900, 300}, {-20, 0}, 20);
    const float nearMarker = X();
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_LT(X() - nearMarker, 0.5f);
}

TEST_F(TouchCameraTest, ACameraPastAMarkerAndPushedOutwardIsPutBackOnIt) {
    PlaceAt(kMinX - 5.0f);
    // Speed has the opposite sign to the camera's movement: 3 pushes it towards lower x, outward
    // at this marker, and -3 does the same at the other one.
    inertia_->speed = {3, 0, 0};
    Frame();
    EXPECT_FLOAT_EQ(X(), kMinX);
    EXPECT_FLOAT_EQ(inertia_->speed.x, 0.0f);
    PlaceAt(kMaxX + 5.0f);
    inertia_->speed = {-3, 0, 0};
    Frame();
    EXPECT_FLOAT_EQ(X(), kMaxX);
}

// ---- first-person view ----

TEST_F(BattleCameraTest, InFirstPersonTheTiltFollowsTheHeightAndTheCameraSinksToTheBand) {
    GameModel::FPSMode = true;
    struct Case {
        float y, tilt;
    };
    // Between heights 18 and 23 the tilt falls from 50 to 10 degrees, 8 for each unit: at 20.5 it
    // is 50 - 2.5 * 8 = 30. Outside that range it keeps the nearer end's value.
    for (const Case& c : {Case{18.0f, 50.0f}, Case{15.0f, 50.0f}, Case{20.5f, 30.0f}, Case{23.0f, 10.0f},
                          Case{24.0f, 10.0f}}) {
        camera_->transform().set_position({0, c.y, -42});
        Frame();
        EXPECT_NEAR(camera_->transform().localEulerAngles().x, c.tilt, 0.01f) << c.y;
    }
    camera_->transform().set_position({0, 30, -42});
    GameModel::LastShotTime = engine::Time::timeSinceLevelLoad();
    // Six frames are 0.1 s, half of the pause after a shot.
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_FLOAT_EQ(camera_->transform().position().y, 30.0f) << "no sinking within 0.2 s of a shot";
    // One more second outlasts the pause and brings the camera down from 30 into the band between
    // 24 and 25.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_LE(camera_->transform().position().y, 25.0f);
    EXPECT_GT(camera_->transform().position().y, 24.0f);
}

TEST_F(BattleCameraTest, InFirstPersonTheRecoilLiftsPastTheCeiling) {
    GameModel::FPSMode = true;
    // A shot time in the future keeps the sinking paused, so the recoil alone changes the height:
    // 24.5 + 1 = 25.5, above the 25 at which the sinking camera settles.
    GameModel::LastShotTime = engine::Time::timeSinceLevelLoad() + 100.0f;
    camera_->transform().set_position({0, 24.5f, -42});
    SniperRecoil::AddedHeight = 1.0f;
    Frame();
    EXPECT_NEAR(camera_->transform().position().y, 25.5f, 1e-4f);
    // TearDown does not reset this static, so it is cleared here for whatever runs next.
    SniperRecoil::AddedHeight = 0.0f;
}

TEST(CameraAspectTest, WiderThanThreeToTwoTakesTheWidePosition) {
    struct Case {
        int w, h;
        bool wide;
    };
    // 900 x 600 is exactly 1.5 and not wide; 601 x 400 is 1.5025 and is.
    for (const Case& c : {Case{1280, 720, true}, Case{900, 600, false}, Case{1024, 768, false},
                          Case{601, 400, true}, Case{720, 1280, false}})
        EXPECT_EQ(CameraAspect::IsWide(c.w, c.h), c.wide) << c.w << "x" << c.h;
}

TEST_F(BattleCameraTest, TheBuiltCameraStartsAtItsAspectPositionLookingAtTheField) {
    // Removes the fixture's camera and markers, so X() and camera_ must not be used from here on.
    engine::World::Reset();
    engine::GameObject* rig = BuildBattleCamera();
    Frame();
    engine::Transform* cam = rig->transform().Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->tag(), "MainCamera");
    EXPECT_EQ(cam->localPosition(), CameraAspect::CameraStartPos);
    EXPECT_NEAR(cam->localPosition().x, -112.2f, 1e-4f);
    EXPECT_NEAR(cam->localEulerAngles().x, 36.139f, 0.01f);
    EXPECT_EQ(Inertia::Instance, cam->gameObject().GetComponent<Inertia>());
    // Its view's middle lands on the field.
    const engine::Vector3 forward = cam->forward();
    const engine::Vector3 p = cam->position();
    // Solves p.y + forward.y * along = kGroundHeight for the distance along the view. It needs a
    // view that is not level, which the downward tilt checked above provides.
    const float along = (battlefield::kGroundHeight - p.y) / forward.y;
    const engine::Vector3 ground = p + forward * along;
    EXPECT_LT(std::abs(ground.z), battlefield::kHalfDepth);
}

} // namespace
} // namespace pinfolk

namespace pinfolk {
namespace {

// A press on anything with a collider hands the camera to the pan root, where it stands; a press on the
// empty sky, or a pointer that only passes over a collider, changes nothing.
TEST_F(BattleCameraTest, APressOnTheFieldHandsTheCameraToThePanRoot) {
    engine::InstallPhysics();
    camera_->set_tag("MainCamera");
    camera_->AddComponent<engine::Camera>();
    camera_->transform().LookAt(engine::Vector3{0, 0, 0});
    auto* field = engine::GameObject::Create("Field");
    field->AddComponent<engine::BoxCollider>(engine::Vector3{0, 0, 0}, engine::Vector3{60, 1, 60});
    auto* root = engine::GameObject::Create("Pan root");
    root->transform().set_position({0, 20, -30});
    auto* move = engine::GameObject::Create("Move camera")->AddComponent<MoveCamera>();
    move->inertia = inertia_;
    move->_root = &root->transform();
    Frame();
    // The box is 1 high around the origin, so y 0.5 is the middle of its top. Projecting that
    // point finds a pixel on the field without fixing the lens or the angle here.
    const engine::Vector3 seen = engine::Camera::main()->WorldToScreenPoint({0, 0.5f, 0});
    const engine::Vector2 onField{seen.x, seen.y};
    // Five pixels below the top edge of the 720-pixel screen, above the field in the picture.
    const engine::Vector2 sky{640, 715};

    Frame([sky](engine::InputSystem& in) { in.PointerDown(0, Window(sky)); });
    Frame([sky](engine::InputSystem& in) { in.PointerUp(0, Window(sky)); });
    Frame([onField](engine::InputSystem& in) { in.PointerMove(Window(onField)); });
    EXPECT_EQ(camera_->transform().parent(), nullptr);
    EXPECT_FALSE(inertia_->refObject);

    const engine::Vector3 before = camera_->transform().position();
    Frame([onField](engine::InputSystem& in) { in.PointerDown(0, Window(onField)); });
    EXPECT_EQ(camera_->transform().parent(), &root->transform());
    EXPECT_EQ(inertia_->refObject.Get(), &root->transform());
    const engine::Vector3 after = camera_->transform().position();
    // The new parent stands elsewhere, so an unchanged world position shows that the handover does
    // not make the view jump.
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.z, before.z, 1e-3f);
    EXPECT_TRUE(move->hit.collider);
}

} // namespace
} // namespace pinfolk
