/*
 * Feeds the engine's input layer from two sources, parsed text scripts and hand-built SDL events,
 * and checks what the static Input queries report frame by frame. A scripted test starts its
 * script with Play and then steps the world with Frame, so a command shows up on the first frame
 * whose clock has reached its time. SDL events go straight to InputSystem and can be read back
 * before the next Frame. Scripts and SDL count y from the top of the screen while Input counts it
 * from the bottom. Input, script and world state are shared by the whole process, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

// Frames of 0.125 s, exact in binary, so that script times land on known frames.
constexpr float kDt = 0.125f;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Reset();
        InstallInput();
        InputSystem::Get().ResetState();
        // Expected positions depend on this size: script y 50 reads as 600 - 50 = 550, and SDL
        // finger coordinates are scaled by it. It is set for each test because the resize test
        // leaves another size behind.
        InputSystem::Get().SetScreenSize(800, 600);
        Log::SetQuiet(true);
    }
    void TearDown() override {
        InputSystem::Get().ResetState();
        World::Reset();
        Log::SetQuiet(false);
    }
    // A script that does not parse fails here with the parser's message. ASSERT_TRUE only returns
    // from Play, though, so the calling test carries on with no new script started.
    static void Play(const char* text) {
        InputScript s = ParseInputScript(text);
        ASSERT_TRUE(s.ok()) << s.error;
        ScriptedInput::Start(std::move(s.commands));
    }
    // The script clock reads 0.125 after the first call, so a command at 0 acts on the first frame
    // and one at 0.25 on the second.
    static void Frame() { World::Get().Frame(kDt); }
};

TEST_F(InputTest, ScriptedTapIsDownThenUpOnConsecutiveFramesWithTheOriginAtTheBottom) {
    Play("at 0 tap 100 50");
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 550, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f); // a tap jumps there; it is no pointer movement
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 550));
    EXPECT_TRUE(Input::anyKeyDown());

    // The release waits for the next frame although a tap has no length, so code that polls once a
    // frame sees both edges. The touch stays listed for its Ended frame and is gone on the one
    // after.
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(ScriptedInput::done());
}

TEST_F(InputTest, TapsDueTogetherTakeTurnsOnThePointer) {
    Play("at 0 tap 10 10\nat 0 tap 20 20");
    // Each tap needs the pointer for two frames, press then release. The second is also due at 0
    // but must wait until frame 3, otherwise its press would be lost in the first tap's.
    std::vector<std::pair<bool, bool>> seen; // down, up per frame
    std::vector<float> x;
    for (int i = 0; i < 5; ++i) {
        Frame();
        seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)});
        x.push_back(Input::mousePosition().x);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{
                        {true, false}, {false, true}, {true, false}, {false, true}, {false, false}}));
    EXPECT_EQ(x, (std::vector<float>{10, 10, 20, 20, 20}));
}

TEST_F(InputTest, KeyPressAndHoldFollowTheClock) {
    // The key goes down at 0.25 (frame 2) and up one frame later. The hold starts at 0.5 (frame 4)
    // and lasts 0.375, so it is released when the clock reaches 0.875 (frame 7) and D reads as
    // held on frames 4 to 6.
    Play("at 0.25 key Space\nat 0.5 hold d 0.375");
    struct Row {
        bool spaceDown, spaceUp, d;
        float horizontal;
    };
    std::vector<Row> rows;
    for (int i = 0; i < 7; ++i) { // clock after each frame: 0.125 ... 0.875
        Frame();
        rows.push_back({Input::GetKeyDown(KeyCode::Space), Input::GetKeyUp(KeyCode::Space),
                        Input::GetKey(KeyCode::D), Input::GetAxis("Horizontal")});
    }
    const bool spaceDown[] = {false, true, false, false, false, false, false};
    const bool spaceUp[] = {false, false, true, false, false, false, false};
    const bool held[] = {false, false, false, true, true, true, false}; // 0.5 to 0.875
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rows[i].spaceDown, spaceDown[i]) << "frame " << i + 1;
        EXPECT_EQ(rows[i].spaceUp, spaceUp[i]) << "frame " << i + 1;
        EXPECT_EQ(rows[i].d, held[i]) << "frame " << i + 1;
        // The axis jumps straight between 0 and 1 with the key; there is no smoothing to wait for,
        // which is why an exact comparison works.
        EXPECT_EQ(rows[i].horizontal, held[i] ? 1.0f : 0.0f) << "frame " << i + 1;
    }
    // Frame 7 was the last one run, so its release edge can still be read here.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
}

TEST_F(InputTest, DragMovesLinearlyEachFrameThenReleases) {
    // 80 pixels in 0.5 s is four frames of 20 pixels. The press takes a frame of its own before
    // the movement and the release another after it, which makes six frames in all.
    Play("at 0 drag 0 100 80 100 0.5");
    struct Row {
        // The mouse axis is a tenth of the pixel movement, so 20 pixels read as 2, while the touch
        // delta stays in pixels.
        float x, mouseX, touchDx;
        bool held, up;
    } expected[] = {
        {0, 0, 0, true, false},                                                       // press at the start
        {20, 2, 20, true, false},                                                     // a quarter of the way
        {40, 2, 20, true, false}, {60, 2, 20, true, false}, {80, 2, 20, true, false}, // the end point
        {80, 0, 0, false, true},                                                      // release
    };
    for (const Row& r : expected) {
        Frame();
        EXPECT_FLOAT_EQ(Input::mousePosition().x, r.x);
        EXPECT_FLOAT_EQ(Input::mousePosition().y, 500.0f);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), r.mouseX);
        EXPECT_EQ(Input::GetMouseButton(0), r.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), r.up);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, r.touchDx);
    }
}

TEST_F(InputTest, RightAndMiddleButtonsPressOnlyTheirButtonAndNoTouch) {
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        // The first pass ends on the frame where the right tap goes down, before its release, so
        // the state is cleared for the middle button to start from nothing pressed.
        InputSystem::Get().ResetState();
        Play(button == 1 ? "at 0 right-drag 0 100 40 100 0.25\nat 0 right-tap 5 5"
                         : "at 0 middle-drag 0 100 40 100 0.25\nat 0 middle-tap 5 5");
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonDown(button));
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::touchCount(), 0);
        Frame();
        // 40 pixels in 0.25 s is 20 a frame, or 2 on the axis.
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
        EXPECT_TRUE(Input::GetMouseButton(button));
        Frame(); // the end point
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonUp(button));
        Frame(); // the tap, due long ago, takes the pointer on the frame after the release
        EXPECT_TRUE(Input::GetMouseButtonDown(button));
        EXPECT_FLOAT_EQ(Input::mousePosition().x, 5.0f);
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, PinchSpreadsTwoFingersAboutItsCentreWithoutTheMouse) {
    Play("at 0 pinch 400 300 100 200 0.25");
    // Signed on purpose: a positive value also shows that finger 0 is the left one.
    const auto spread = [] { return Input::GetTouch(1).position.x - Input::GetTouch(0).position.x; };
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(spread(), 100.0f);
    // The two x positions add up to twice the centre, 2 * 400, whatever the spread. Here they are
    // 350 and 450.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x + Input::GetTouch(1).position.x, 800.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 300.0f);
    Frame();
    EXPECT_FLOAT_EQ(spread(), 150.0f);
    // Halfway through, the spread has grown by 50, half of it on each side, so finger 0 goes from
    // 350 to 325.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, -25.0f);
    Frame();
    EXPECT_FLOAT_EQ(spread(), 200.0f);
    Frame();
    // Both fingers lift on a frame of their own after the final spread, and are still listed there
    // as Ended.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScrollLastsOneFrame) {
    Play("at 0 scroll -0.3");
    Frame();
    // The script's amount arrives on the axis unscaled, unlike SDL wheel steps, which count a
    // tenth each.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.3f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, TapObjectTapsWhereTheResolverSaysAndAnUnknownNameFailsWithCode3) {
    // The resolver answers in script coordinates, with y from the top, so (400, 100) reads back as
    // (400, 500). An empty optional means that the name is unknown and makes the script fail.
    ScriptedInput::SetObjectResolver([](std::string_view name) -> std::optional<Vector2> {
        if (name == "Play button") return Vector2(400, 100);
        return std::nullopt;
    });
    // The object name runs to the end of the line, spaces included.
    Play("at 0 tap-object Play button\nat 0.5 tap-object Ghost");
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(400, 500, 0));
    EXPECT_FALSE(ScriptedInput::failed());
    EXPECT_EQ(ScriptedInput::exitCode(), 0);
    LogCapture log;
    for (int i = 0; i < 2; ++i)
        Frame(); // clock 0.375
    EXPECT_FALSE(Application::isQuitting());
    Frame();
    // The clock is now 0.5. The failure sets the exit code and error text, logs the name and asks
    // the application to quit, all within this frame.
    EXPECT_TRUE(ScriptedInput::failed());
    EXPECT_EQ(ScriptedInput::exitCode(), 3);
    EXPECT_NE(ScriptedInput::error().find("Ghost"), std::string::npos);
    EXPECT_TRUE(log.Contains("Ghost"));
    EXPECT_TRUE(Application::isQuitting());
}

TEST_F(InputTest, WaitObjectHoldsLaterLinesAndKeepsTheirSpacing) {
    // Times after a wait count from the moment it ends. The door is first seen at 0.5, which moves
    // the key from 0.1 to 0.6, and the first frame to reach that is the one at 0.625.
    Play("at 0 wait-object Door\nat 0.1 key a");
    for (int i = 0; i < 3; ++i) {
        Frame(); // clock 0.375
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    }
    GameObject::Create("Door");
    Frame(); // the wait ends at 0.5, so the key comes at 0.6
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
}

TEST_F(InputTest, WaitGoneHoldsLaterLinesUntilTheObjectIsInactive) {
    GameObject* panel = GameObject::Create("Panel");
    Play("at 0 wait-gone Panel\nat 0.1 key a");
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    }
    // Deactivating is enough to end the wait; the object need not be destroyed. The timing is as
    // for wait-object: the wait ends at 0.5 and the key comes on the frame at 0.625.
    panel->SetActive(false);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
}

TEST_F(InputTest, ReplayPlaysTheScriptAgainAsWrittenFromNow) {
    Play("at 0 wait-object Door\nat 0.25 key a");
    Frame();
    Frame();
    GameObject::Create("Door");
    Frame(); // the wait ends at 0.375, the key comes at 0.625
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    // The first run pushed the key back by the 0.375 spent waiting. Replay must start from the
    // written times, since a delay carried over would bring the key later than the third frame.
    ScriptedInput::Replay();
    // The door is there: the wait ends on the first frame (0.125) and the key, as written, 0.25 later.
    Frame();
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
}

TEST_F(InputTest, TapObjectWithoutResolverFails) {
    Play("at 0 tap-object Anything");
    Frame();
    // With no point to tap the script fails with the same code as for an unknown name, and nothing
    // is pressed.
    EXPECT_EQ(ScriptedInput::exitCode(), 3);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, ScriptClockRunsWhileTheGameIsPaused) {
    // A time scale of 0 stops game time, yet the script clock still gains 0.125 a frame and
    // reaches 0.25 on the second. A script can therefore work a pause menu.
    Time::set_timeScale(0.0f);
    Play("at 0.25 quit");
    Frame();
    EXPECT_FALSE(Application::isQuitting());
    Frame();
    EXPECT_TRUE(Application::isQuitting());
}

// SDL_Event is a union, so only the member that fits the type is filled in and the rest stays
// zero. x and y are in SDL's top-left coordinates.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Only the keycode is set; the scancode stays zero, so these tests need keys to be recognised by
// keycode.
SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

TEST_F(InputTest, SdlClickWithinOneFrameIsSeenOnTwoFrames) {
    InputSystem& in = InputSystem::Get();
    Frame();
    in.HandleSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40));
    in.HandleSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40));
    // The press can be read at once, without a Frame. The release that came with it is held back
    // to the next frame, so neither edge hides the other.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 560, 0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, SdlKeysWheelMotionAndFingers) {
    InputSystem& in = InputSystem::Get();
    Frame();
    in.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK)); // the device's back key is Escape
    in.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_w));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    in.HandleSdlEvent(wheel);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 15;
    motion.motion.y = 5;
    motion.motion.xrel = 15;
    // SDL's y grows downwards, so -5 is a movement up and reads as +0.5 on the axis.
    motion.motion.yrel = -5;
    in.HandleSdlEvent(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // The device's id is arbitrary; Input hands out its own small ids, starting at 0.
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.5 * 800 = 400 across, and 600 -
    // 0.25 * 600 = 450 from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    in.HandleSdlEvent(finger);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.5f); // up is positive
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 450));

    Frame();
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.x = 0.6f;
    in.HandleSdlEvent(finger);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From 0.5 to 0.6 of 800 pixels is 80. The tolerance is there because 0.6 has no exact float
    // value.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 80.0f, 1e-3);
    // No finger event arrives during this frame, which turns Moved into Stationary without ending
    // the touch.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, SdlWindowCloseQuitsAndResizeIsReported) {
    InputSystem& in = InputSystem::Get();
    std::pair<int, int> reported{0, 0};
    in.SetResizeHandler([&](int w, int h) { reported = {w, h}; });
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1024;
    resize.window.data2 = 768;
    in.HandleSdlEvent(resize);
    EXPECT_EQ(reported, std::make_pair(1024, 768));
    EXPECT_EQ(in.screenHeight(), 768);
    // The handler holds a reference to the local above and InputSystem outlives this test, so it
    // has to be removed before the test returns.
    in.SetResizeHandler(nullptr);
    EXPECT_FALSE(Application::isQuitting());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    in.HandleSdlEvent(quit);
    EXPECT_TRUE(Application::isQuitting());
}

} // namespace
} // namespace engine
