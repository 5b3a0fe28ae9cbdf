/*
 * Steps the shared World by fixed times and compares the poses, clip times and event calls of the
 * Animator state machine and the clip-playing Animation component with values worked out by hand.
 * Events reach a test component by name through its method table and land in a shared log, g_calls
 * or Tally::log. The fixtures therefore reset the World, install the animation step again and
 * clear the log before each test. The last tests play the same scenes on different numbers of
 * worker threads and demand equal event order and equal poses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Shared by all Receivers and filled in call order. SetUp clears it, and tests that care about one
// stretch of time clear it again in between.
std::vector<std::string> g_calls;

// Receives clip events by name and records them.
class Receiver : public Behaviour {
  public:
    void Hit() { g_calls.push_back("Hit"); }
    void Step() { g_calls.push_back("Step"); }
    void Start_() { g_calls.push_back("Start"); }
    void End() { g_calls.push_back("End"); }
    // Asks for destruction through Destroy, where VanishNow destroys on the spot. Both record the
    // call first, because the component must not be touched once its object is gone.
    void Vanish() {
        g_calls.push_back("Vanish");
        Destroy(&gameObject());
    }
    void VanishNow() {
        g_calls.push_back("VanishNow");
        DestroyImmediate(&gameObject());
    }
    // Needs an Animation with a clip named Other on the same object, since the result of
    // GetComponent is used unchecked.
    void Replay() {
        g_calls.push_back("Replay");
        GetComponent<Animation>()->Play("Other");
    }
    const MethodTable& Methods() const override {
        // Built once and shared by all instances. The keys are the names clips use for their
        // events, so Start leads to Start_.
        static const MethodTable table = MakeMethods<Receiver>({{"Hit", &Receiver::Hit},
                                                                {"Step", &Receiver::Step},
                                                                {"Start", &Receiver::Start_},
                                                                {"End", &Receiver::End},
                                                                {"Vanish", &Receiver::Vanish},
                                                                {"VanishNow", &Receiver::VanishNow},
                                                                {"Replay", &Receiver::Replay}});
        return table;
    }
};

class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset comes before the install. A test that resets the World midway and steps on has to
        // call InstallAnimation again, as the ones below do.
        World::Reset();
        InstallAnimation();
        g_calls.clear();
        Log::SetQuiet(true);
    }
    void TearDown() override {
        World::Reset();
        Log::SetQuiet(false);
    }
    static void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            World::Get().Frame(dt);
    }
};

// A 1 s clip with events at its start, middle and end.
AnimationClipPtr Marked(WrapMode mode, std::string name = "Clip") {
    // The events are listed out of time order, yet the tests expect them by time, so the order
    // given here must not matter.
    return MakeClip(std::move(name), 1.0f, mode, {{0.5f, "Step"}, {0.0f, "Start"}, {1.0f, "End"}});
}

// Collects the event names passed between two running times, with no World or component involved.
// The callback returns true each time so that the walk goes on to the last event.
std::vector<std::string> Passed(Playback playback, double t0, double t1) {
    std::vector<std::string> out;
    ForEachPassedEvent(*Marked(WrapMode::Default), playback, t0, t1, [&](const AnimationEvent& e) {
        out.push_back(e.functionName);
        return true;
    });
    return out;
}

TEST(ClipEvents, EachPassFiresOnceInOrder) {
    using V = std::vector<std::string>;
    // Times run on without wrapping, and a pass includes its start but not its end, so steps that
    // meet at 0.5 fire that event once. Loop from 0.2 to 2.6 gives Step at 0.5, End and Start at
    // 1, Step at 1.5, End and Start at 2, Step at 2.5. PingPong has a period of 2: Step comes
    // again at 1.5 on the way back, and the Start at 2.0 belongs to the next pass.
    struct Case {
        Playback playback;
        double t0, t1;
        V expected;
    } cases[] = {
        {Playback::Clamp, 0.0, 0.4, {"Start"}},
        {Playback::Clamp, 0.4, 0.5, {}}, // 0.5 is reached, not yet passed
        {Playback::Clamp, 0.5, 0.9, {"Step"}},
        {Playback::Clamp, 0.9, 1.0, {"End"}}, // reaching the end of a clamped clip passes its end
        {Playback::Clamp, 1.0, 3.0, {}},
        {Playback::Clamp, 0.0, 5.0, {"Start", "Step", "End"}},
        {Playback::Loop, 0.9, 1.2, {"End", "Start"}}, // across the wrap
        {Playback::Loop, 0.2, 2.6, {"Step", "End", "Start", "Step", "End", "Start", "Step"}},
        {Playback::Loop, 1.2, 1.2, {}},
        {Playback::PingPong, 0.0, 2.0, {"Start", "Step", "End", "Step"}}, // forth and back once
        {Playback::PingPong, 1.9, 2.1, {"Start"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Passed(c.playback, c.t0, c.t1), c.expected)
            << "playback " << static_cast<int>(c.playback) << " from " << c.t0 << " to " << c.t1;
}

TEST(ClipEvents, SampleTimeWrapsPingPongsAndClamps) {
    EXPECT_FLOAT_EQ(SampleTime(2.25, 1.0f, Playback::Loop), 0.25f);
    // The second leg runs backwards, so 1.25 lands at 2 - 1.25 = 0.75. At 2.25 a new period has
    // begun and the result is 0.25.
    EXPECT_FLOAT_EQ(SampleTime(1.25, 1.0f, Playback::PingPong), 0.75f);
    EXPECT_FLOAT_EQ(SampleTime(2.25, 1.0f, Playback::PingPong), 0.25f);
    EXPECT_FLOAT_EQ(SampleTime(7.0, 1.0f, Playback::Clamp), 1.0f);
}

std::shared_ptr<AnimatorController> UnitController() {
    auto c = std::make_shared<AnimatorController>("Unit");
    // Added first, and the state a new Animator is in before any Play.
    c->AddState("Running", MakeClip("Run", 1.0f, WrapMode::Loop, {{0.25f, "Step"}, {0.75f, "Step"}}));
    c->AddState("Attacking", MakeClip("Attack", 0.5f, WrapMode::Loop, {{0.3f, "Hit"}}));
    c->AddState("Idle", MakeClip("Idle", 2.0f, WrapMode::Loop));
    c->AddState("Appear", MakeClip("Appear", 0.5f, WrapMode::Once));
    c->AddParameter("Attacking", AnimatorParameterType::Bool);
    c->AddParameter("Cheer", AnimatorParameterType::Trigger);
    c->AddTransition({.from = "Running", .to = "Attacking", .conditions = {{"Attacking"}}});
    // The way back blends over 0.25 seconds, which the tests use to check fade weights.
    c->AddTransition({.from = "Attacking",
                      .to = "Running",
                      .conditions = {{"Attacking", AnimatorConditionMode::IfNot}},
                      .duration = 0.25f});
    // Leaves from whichever state is current, Idle included, so a trigger that stayed set would
    // enter Idle again and again.
    c->AddTransition(
        {.from = std::string(AnimatorController::kAnyState), .to = "Idle", .conditions = {{"Cheer"}}});
    // Has no condition, only an exit time in normalised units: 1.0 is the end of the clip, 0.5 s
    // into Appear.
    c->AddTransition({.from = "Appear", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f});
    return c;
}

// Plain pointers to objects living in the World; they are not owned here and end with its Reset.
struct Unit {
    GameObject* go;
    Animator* animator;
};

// Each unit gets a controller of its own, whereas the threaded tests share one between many
// Animators.
Unit MakeUnit() {
    GameObject* go = GameObject::Create("Knight");
    go->AddComponent<Receiver>();
    return {go, go->AddComponent<Animator>(UnitController())};
}

TEST_F(AnimationTest, AnimatorNormalisedTimeGrowsPastOneOnALoopingState) {
    Unit u = MakeUnit();
    auto info = u.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Running"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    // 25 steps of 0.1 s on a 1 s clip make 2.5 loops. The normalised time keeps the whole loops,
    // while the clip time in the pose wraps to 0.5.
    Frames(25, 0.1f);
    info = u.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-4);
    EXPECT_TRUE(info.loop);
    AnimationPose pose = u.animator->pose();
    EXPECT_EQ(pose.clipName(), "Run");
    EXPECT_NEAR(pose.clipTime, 0.5f, 1e-4);
    EXPECT_EQ(CurrentPose(*u.go).clipName(), "Run");
}

TEST_F(AnimationTest, AnimatorEventsFireOncePerPassAcrossWrapsAndLargeSteps) {
    Unit u = MakeUnit();
    Frames(20, 0.05f); // exactly one loop in small steps
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Step", "Step"}));
    g_calls.clear();
    World::Get().Frame(0.3f); // 1.0 -> 1.3: one event
    // At this speed a frame of 0.3 s moves the clip by 1.2 s, passing the events at 1.75 and 2.25
    // in one step.
    u.animator->set_speed(4.0f);
    World::Get().Frame(0.3f); // 1.3 -> 2.5: both of the second loop and the first of the third
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Step", "Step", "Step"}));
}

TEST_F(AnimationTest, AnimatorSpeedZeroFreezesTimeAndEvents) {
    Unit u = MakeUnit();
    // Stops at 0.2, just short of the first event at 0.25. If time still ran, the next 30 frames
    // would pass events and fill the log.
    Frames(2, 0.1f);
    u.animator->set_speed(0.0f);
    Frames(30, 0.1f);
    EXPECT_NEAR(u.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(AnimationTest, AnimatorPlayStartsAtTheGivenTimeAndMissingStatesLog) {
    Unit u = MakeUnit();
    // The start time is normalised. Starting at 0.5 must not fire the event at 0.25 that was
    // jumped over.
    u.animator->Play("Running", 0, 0.5f);
    EXPECT_NEAR(u.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);
    World::Get().Frame(0.3f);                               // 0.5 -> 0.8
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Step"})); // only the event at 0.75

    LogCapture log;
    // An unknown state logs one line and leaves the current state as it was.
    u.animator->Play("Flying");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Flying"));
    EXPECT_TRUE(u.animator->GetCurrentAnimatorStateInfo(0).IsName("Running"));
}

TEST_F(AnimationTest, BoolParameterDrivesTransitionsAndTriggersAreConsumed) {
    Unit u = MakeUnit();
    World::Get().Frame(0.1f);
    u.animator->SetBool("Attacking", true);
    EXPECT_TRUE(u.animator->GetBool("Attacking"));
    World::Get().Frame(0.1f);
    EXPECT_TRUE(u.animator->GetCurrentAnimatorStateInfo(0).IsName("Attacking"));
    // The frame that takes the transition does not also advance the new state, so the attack
    // begins at exactly zero.
    EXPECT_FLOAT_EQ(u.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Frames(4, 0.1f); // 0.4 s into the attack: its hit at 0.3 s
    EXPECT_EQ(g_calls.back(), "Hit");

    u.animator->SetBool("Attacking", false);
    World::Get().Frame(0.1f);
    EXPECT_TRUE(u.animator->GetCurrentAnimatorStateInfo(0).IsName("Running"));
    EXPECT_TRUE(u.animator->IsInTransition(0));
    World::Get().Frame(0.1f);
    AnimationPose fading = u.animator->pose();
    EXPECT_EQ(fading.previousClipName(), "Attack");
    // The weight belongs to the new clip: 0.1 s into a fade of 0.25 s gives 0.4. Two more frames
    // reach 0.3 s and end the fade.
    EXPECT_NEAR(fading.weight, 0.4f, 1e-4);
    Frames(2, 0.1f);
    EXPECT_FALSE(u.animator->IsInTransition(0));

    u.animator->SetTrigger("Cheer");
    World::Get().Frame(0.1f);
    EXPECT_TRUE(u.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Frames(3, 0.1f); // the trigger went with the transition, so Idle is not entered again
    // Three frames are 0.3 s of a 2 s clip, hence 0.15. Entering Idle anew would have set the time
    // back.
    EXPECT_NEAR(u.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.15f, 1e-4);
}

TEST_F(AnimationTest, ExitTimeTransitionWaitsForTheEndOfANonLoopingState) {
    Unit u = MakeUnit();
    u.animator->Play("Appear");
    // Appear lasts 0.5 s, so four frames reach 0.8 of it and the fifth reaches the exit time of
    // 1.0.
    Frames(4, 0.1f);
    EXPECT_TRUE(u.animator->GetCurrentAnimatorStateInfo(0).IsName("Appear"));
    Frames(1, 0.1f);
    EXPECT_TRUE(u.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationTest, NumericConditionsAndPerLoopExitTime) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Walk", MakeClip("Walk", 1.0f, WrapMode::Loop));
    c->AddState("Run", MakeClip("Run", 1.0f, WrapMode::Loop));
    c->AddState("Wave", MakeClip("Wave", 1.0f, WrapMode::Loop));
    c->AddParameter("Speed", AnimatorParameterType::Float);
    c->AddParameter("Greet", AnimatorParameterType::Bool);
    using M = AnimatorConditionMode;
    // Between 0.1 and 0.5 neither this transition nor the one back applies, so the current state
    // holds. The Greet part below uses a speed of 0.3 for that reason.
    c->AddTransition({.from = "Walk", .to = "Run", .conditions = {{"Speed", M::Greater, 0.5f}}});
    c->AddTransition({.from = "Run", .to = "Walk", .conditions = {{"Speed", M::Less, 0.1f}}});
    // Needs both the condition and the exit time. On a looping state the exit point comes round
    // once per loop, at 0.5, 1.5, 2.5.
    c->AddTransition(
        {.from = "Walk", .to = "Wave", .conditions = {{"Greet"}}, .hasExitTime = true, .exitTime = 0.5f});
    GameObject* go = GameObject::Create("Walker");
    Animator* a = go->AddComponent<Animator>(c);
    auto in = [&](const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); };

    a->SetFloat("Speed", 0.5f);
    World::Get().Frame(0.1f);
    EXPECT_TRUE(in("Walk")) << "Greater is strict";
    a->SetFloat("Speed", 0.6f);
    World::Get().Frame(0.1f);
    EXPECT_TRUE(in("Run"));
    a->SetFloat("Speed", 0.1f);
    World::Get().Frame(0.1f);
    EXPECT_TRUE(in("Run")) << "Less is strict";
    a->SetFloat("Speed", 0.0f);
    World::Get().Frame(0.1f);
    EXPECT_TRUE(in("Walk"));

    // Greet comes at 0.7 of the loop: the exit point 0.5 has gone by, so the next loop's is awaited.
    a->SetFloat("Speed", 0.3f);
    // From 0.6 one frame leads to 0.7, where Greet is set. Seven more reach 1.4, still short of
    // 1.5, and the step of 0.15 then goes to 1.55.
    a->Play("Walk", 0, 0.6f);
    World::Get().Frame(0.1f);
    a->SetBool("Greet", true);
    for (int i = 0; i < 7; ++i)
        World::Get().Frame(0.1f); // to 1.4
    EXPECT_TRUE(in("Walk"));
    World::Get().Frame(0.15f); // passes 1.5
    EXPECT_TRUE(in("Wave"));
}

TEST_F(AnimationTest, MissingParameterReadsFalseAndLogsOnce) {
    Unit u = MakeUnit();
    LogCapture log;
    u.animator->SetBool("Spawning", true);
    EXPECT_FALSE(u.animator->GetBool("Spawning"));
    EXPECT_FALSE(u.animator->GetBool("Cheer")); // a trigger, not a bool
    // Three calls give two lines: the write and the read of Spawning share one report, and reading
    // the trigger as a bool adds the other.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AnimationTest, DisabledAnimatorDoesNotAdvance) {
    Unit u = MakeUnit();
    u.animator->set_enabled(false);
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(u.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    u.animator->set_enabled(true);
    Frames(5, 0.1f);
    // The time spent disabled is not caught up: only the last five frames count, giving 0.5 and
    // not 1.0.
    EXPECT_NEAR(u.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
}

// Sets the caller's pointer to the new object and returns its Animation. The first clip is the
// default one and starts playing without a call to Play.
Animation* MakeLegacy(GameObject*& go, std::vector<AnimationClipPtr> clips) {
    go = GameObject::Create("Legacy");
    go->AddComponent<Receiver>();
    return go->AddComponent<Animation>(std::move(clips));
}

TEST_F(AnimationTest, LegacyPlaysAutomaticallyAndWrapModesEndAsTheySay) {
    GameObject* go = nullptr;
    Animation* a = MakeLegacy(go, {Marked(WrapMode::Once, "Attack"), Marked(WrapMode::ClampForever, "Death"),
                                   Marked(WrapMode::Loop, "Run")});
    EXPECT_TRUE(a->IsPlaying("Attack")); // the first clip is the default one
    Frames(9, 0.1f);
    EXPECT_TRUE(a->isPlaying());
    // The tenth frame reaches 1.0 s. The End event still fires although the clip stops and rewinds
    // in the same step.
    World::Get().Frame(0.1f);
    EXPECT_FALSE(a->isPlaying()); // Once: stopped at its end and rewound
    EXPECT_FLOAT_EQ((*a)["Attack"]->time(), 0.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Start", "Step", "End"}));
    EXPECT_FALSE(a->pose().playing());

    ASSERT_TRUE(a->Play("Death"));
    Frames(15, 0.1f);
    EXPECT_TRUE(a->IsPlaying("Death")); // ClampForever: holds its end, still playing
    EXPECT_FLOAT_EQ(a->pose().clipTime, 1.0f);
    // While the pose is held at the end, the state's own time runs on, so 15 frames read 1.5 here
    // against a clip time of 1.0 above.
    EXPECT_NEAR((*a)["Death"]->normalizedTime(), 1.5f, 1e-4);

    ASSERT_TRUE(a->Play("Run"));
    EXPECT_FALSE(a->IsPlaying("Death"));
    Frames(25, 0.1f);
    EXPECT_NEAR((*a)["Run"]->normalizedTime(), 2.5f, 1e-4);
    EXPECT_NEAR(a->pose().clipTime, 0.5f, 1e-4);
    // Asking for a clip the component does not have gives null, not a new state.
    EXPECT_EQ((*a)["Walk"], nullptr);
}

TEST_F(AnimationTest, LegacyPlayKeepsAPlayingClipAndSetTimeMovesIt) {
    GameObject* go = nullptr;
    Animation* a = MakeLegacy(go, {Marked(WrapMode::Loop, "Run")});
    Frames(3, 0.1f);
    // Play on a clip that is already running does not rewind it; the time stays at 0.3.
    a->Play("Run");
    EXPECT_NEAR((*a)["Run"]->time(), 0.3f, 1e-5);
    (*a)["Run"]->set_time(0.6f);
    g_calls.clear();
    World::Get().Frame(0.1f);
    EXPECT_TRUE(g_calls.empty()); // the step at 0.5 was skipped over by the jump
    EXPECT_NEAR(a->pose().clipTime, 0.7f, 1e-5);
}

TEST_F(AnimationTest, LegacyComponentWrapModeLoopsEveryClip) {
    GameObject* go = nullptr;
    Animation* a = MakeLegacy(go, {Marked(WrapMode::Default, "Wave")});
    // The clip's own mode is Default, so the mode of the component decides, even though the clip
    // is already playing when it is set.
    a->set_wrapMode(WrapMode::Loop);
    Frames(15, 0.1f);
    EXPECT_TRUE(a->IsPlaying("Wave"));
    EXPECT_NEAR((*a)["Wave"]->normalizedTime(), 1.5f, 1e-4);
}

TEST_F(AnimationTest, LegacyCrossFadeBlendsThenStopsTheOldClip) {
    GameObject* go = nullptr;
    Animation* a = MakeLegacy(go, {Marked(WrapMode::Loop, "Run"), Marked(WrapMode::Loop, "Idle")});
    Frames(2, 0.1f);
    a->CrossFade("Idle", 0.4f);
    Frames(2, 0.1f);
    EXPECT_TRUE(a->IsPlaying("Run"));
    EXPECT_TRUE(a->IsPlaying("Idle"));
    // Both clips advance during the fade: Run goes from 0.2 to 0.4 and Idle from 0 to 0.2. Half of
    // the 0.4 s fade has passed, hence the weight of 0.5.
    AnimationPose p = a->pose();
    EXPECT_EQ(p.clipName(), "Idle");
    EXPECT_EQ(p.previousClipName(), "Run");
    EXPECT_NEAR(p.weight, 0.5f, 1e-4);
    EXPECT_NEAR(p.clipTime, 0.2f, 1e-4);
    EXPECT_NEAR(p.previousClipTime, 0.4f, 1e-4);
    // Brings the fade to 0.5 s, past its length, so the old clip must be stopped and gone from the
    // pose.
    Frames(3, 0.1f);
    EXPECT_FALSE(a->IsPlaying("Run"));
    EXPECT_TRUE(a->IsPlaying("Idle"));
    EXPECT_EQ(a->pose().previousClip, nullptr);
    EXPECT_EQ(CurrentPose(*go).clipName(), "Idle");
}

TEST_F(AnimationTest, LegacyPingPongFiresTheWayBackToo) {
    GameObject* go = nullptr;
    Animation* a = MakeLegacy(go, {Marked(WrapMode::PingPong, "Sway")});
    // At 1.4 s the clip is on its way back at 2 - 1.4 = 0.6, still above the Step at 0.5. Two more
    // frames pass that event at 1.5 s.
    Frames(14, 0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Start", "Step", "End"}));
    EXPECT_NEAR(a->pose().clipTime, 0.6f, 1e-4);
    Frames(2, 0.1f);
    EXPECT_EQ(g_calls.back(), "Step");
}

TEST_F(AnimationTest, EventThatDestroysItsObjectIsSafe) {
    for (const char* method : {"Vanish", "VanishNow"}) {
        g_calls.clear();
        GameObject* go = nullptr;
        // Both events fall within the single step of 0.3 s, so the walk over the events is still
        // under way when the first one destroys the object.
        MakeLegacy(go, {MakeClip("Die", 1.0f, WrapMode::Loop, {{0.1f, method}, {0.2f, "Hit"}})});
        GameObject* next = nullptr; // stepped after the first: must go on after its neighbour's destruction
        Animation* other = MakeLegacy(next, {MakeClip("Run", 1.0f, WrapMode::Loop)});
        // Taken beforehand, because the pointer may not be used after the frame.
        HandleId id = go->Handle();
        World::Get().Frame(0.3f);
        EXPECT_EQ(g_calls.front(), method);
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Hit"), 0) << "no event after its object went";
        EXPECT_FALSE(Alive(id));
        Frames(2, 0.1f);
        // 0.3 s and then twice 0.1 s: the neighbour lost no time in the frame in which the first
        // object went.
        EXPECT_NEAR((*other)["Run"]->time(), 0.5f, 1e-5);
        World::Reset();
        InstallAnimation();
    }
}

TEST_F(AnimationTest, EventThatReplaysLeavesTheRestOfTheStepToTheNewClip) {
    GameObject* go = nullptr;
    // The step of 0.3 s covers both events, but Replay switches clips at 0.1, so the Hit of the
    // replaced clip must not follow.
    Animation* a = MakeLegacy(go, {MakeClip("Swing", 1.0f, WrapMode::Once, {{0.1f, "Replay"}, {0.2f, "Hit"}}),
                                   MakeClip("Other", 1.0f, WrapMode::Loop)});
    World::Get().Frame(0.3f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Replay"}));
    EXPECT_TRUE(a->IsPlaying("Other"));
    EXPECT_FALSE(a->IsPlaying("Swing"));
}

// Logs which object passed which event. A hit ends the attack from inside the step, and a fall takes
// another animated object down at once.
class Tally : public Behaviour {
  public:
    struct Entry {
        int frame, tag;
        std::string event;
        // Lets whole logs be compared in one expectation; the stream operator below makes a
        // mismatch readable.
        bool operator==(const Entry&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
            return out << "frame " << e.frame << " object " << e.tag << " " << e.event;
        }
    };
    // Written without a lock, so events must be delivered by one thread at a time even when the
    // step runs on several workers.
    static inline std::vector<Entry> log;
    // Only RunCrowd moves this on; elsewhere entries carry frame 0.
    static inline int frame = 0;
    int tag = 0;
    // Destroyed by Fell and then cleared, so a second Fell would not touch it again.
    GameObject* victim = nullptr;

    void Note(const char* event) { log.push_back({frame, tag, event}); }
    void Hit() {
        Note("Hit");
        // Objects that carry an Animation instead have no Animator, so the result is checked.
        if (auto* a = GetComponent<Animator>()) a->SetBool("Attacking", false);
    }
    void Step() { Note("Step"); }
    void Start_() { Note("Start"); }
    void End() { Note("End"); }
    void Fell() {
        Note("Fell");
        if (victim) DestroyImmediate(victim);
        victim = nullptr;
    }
    const MethodTable& Methods() const override {
        static const MethodTable table = MakeMethods<Tally>({{"Hit", &Tally::Hit},
                                                             {"Step", &Tally::Step},
                                                             {"Start", &Tally::Start_},
                                                             {"End", &Tally::End},
                                                             {"Fell", &Tally::Fell}});
        return table;
    }
};

// Creation order matters: objects join the step in the order they are made, and the expected logs
// rely on tags rising in that order.
template <class T, class... Args> T* Tallied(int tag, Args&&... args) {
    GameObject* go = GameObject::Create("Tallied");
    go->AddComponent<Tally>()->tag = tag;
    return go->AddComponent<T>(std::forward<Args>(args)...);
}

class ParallelAnimationTest : public AnimationTest {
  protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Tally::log.clear();
        Tally::frame = 0;
    }
    void TearDown() override {
        // The worker count is process-wide, and later tests would otherwise run with the last one
        // set here.
        Workers::Get().SetThreads(1);
        AnimationTest::TearDown();
    }
};

TEST_F(ParallelAnimationTest, EventsFireInListOrderThenTimeOrderAndTheStepGoesOnAfterThem) {
    for (int threads : {1, 8}) {
        World::Reset();
        InstallAnimation();
        Tally::log.clear();
        Workers::Get().SetThreads(threads);
        // One controller serves all three Animators, while each keeps its own parameters: setting
        // Attacking on one leaves the runner running.
        auto controller = UnitController();
        Animator* runner = Tallied<Animator>(0, controller);
        runner->set_speed(3.0f); // passes both of its steps, at 0.25 and 0.75
        Animator* attacker = Tallied<Animator>(1, controller);
        // 0.2 of the 0.5 s clip is 0.1 s, so the hit comes 0.2 s into the frame. The runner, at
        // triple speed, passes 0.75 only after 0.25 s and must still be logged first, as it comes
        // first in the list.
        attacker->Play("Attacking", 0, 0.2f); // hit at 0.3 s: before the runner's second step in time
        // Keeps the attack from ending by itself: the way back to Running opens only when the hit
        // clears the parameter.
        attacker->SetBool("Attacking", true);
        // Idle has no events, so object 2 takes part in the step but never appears in the log.
        Tallied<Animator>(2, controller)->Play("Idle");
        Tallied<Animation>(3, std::vector<AnimationClipPtr>{Marked(WrapMode::Loop)})
            ->GetState(0)
            .set_speed(2.0f);
        World::Get().Frame(0.3f);
        EXPECT_EQ(Tally::log,
                  (std::vector<Tally::Entry>{
                      {0, 0, "Step"}, {0, 0, "Step"}, {0, 1, "Hit"}, {0, 3, "Start"}, {0, 3, "Step"}}))
            << threads << " threads";
        // The hit cleared the parameter before the step looked at its transitions.
        EXPECT_TRUE(attacker->GetCurrentAnimatorStateInfo(0).IsName("Running")) << threads << " threads";
        EXPECT_TRUE(attacker->IsInTransition(0));
        EXPECT_NEAR(runner->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.9f, 1e-6);
    }
}

struct Snapshot {
    std::string state;
    float normalizedTime, clipTime, previousClipTime, weight;
    // Compares the floats exactly, without tolerance: runs with different thread counts must give
    // the very same values.
    bool operator==(const Snapshot&) const = default;
};

// Copies the name into a string, so that a snapshot outlives the World reset at the start of the
// next run.
Snapshot Snap(const AnimationPose& p, std::string_view state) {
    return {std::string(state), p.normalizedTime, p.clipTime, p.previousClipTime, p.weight};
}

// A few hundred animators and legacy animations at different times and speeds, some attacking, some
// cross-fading, some falling and taking a neighbour with them: the events and the states they end in.
std::tuple<std::vector<Tally::Entry>, std::vector<Snapshot>> RunCrowd(int threads) {
    World::Reset();
    InstallAnimation();
    Workers::Get().SetThreads(threads);
    Tally::log.clear();
    constexpr int kAnimators = 300, kAnimations = 120;
    auto controller = UnitController();
    const char* states[] = {"Running", "Attacking", "Appear"};
    std::vector<Animator*> animators;
    for (int i = 0; i < kAnimators; ++i) {
        Animator* a = Tallied<Animator>(i, controller);
        // Spreads the starting points over hundredths of a clip: i = 3 gives 111 % 100, so 0.11.
        // The speeds below range from 0.5 to 2.0 in steps of 0.25.
        a->Play(states[i % 3], 0, static_cast<float>(i * 37 % 100) / 100.0f);
        a->set_speed(0.5f + 0.25f * static_cast<float>(i % 7));
        a->SetBool("Attacking", i % 5 == 1);
        animators.push_back(a);
    }
    std::vector<Animation*> animations;
    // Some animations are destroyed during the run. Their pointers in the list then dangle, so the
    // handle is asked before each later use.
    std::vector<HandleId> ids;
    for (int j = 0; j < kAnimations; ++j) {
        // True for j = 0, 20, 40, 60, 80 and 100, the six falls the test counts. Their clips
        // differ in length, but the Fell event is at 0.35 s in each.
        const bool falls = j % 20 == 0;
        Animation* a = Tallied<Animation>(
            kAnimators + j,
            std::vector<AnimationClipPtr>{falls ? MakeClip("Fall", 0.4f + 0.01f * static_cast<float>(j),
                                                           WrapMode::Once, {{0.35f, "Fell"}})
                                                : Marked(WrapMode::Loop, "Run"),
                                          MakeClip("Idle", 0.7f, WrapMode::PingPong, {{0.2f, "Step"}})});
        if (!falls) a->GetState(0).set_time(0.013f * static_cast<float>(j));
        animations.push_back(a);
        ids.push_back(a->Handle());
        // Gives each falling object the one created right after it as victim, so the destruction
        // hits the next entry of the list during the step.
        if (j > 0 && (j - 1) % 20 == 0) animations[j - 1]->GetComponent<Tally>()->victim = &a->gameObject();
    }
    // The shared counter is itself the loop variable, so each entry logged inside Frame carries
    // the current frame number.
    for (Tally::frame = 0; Tally::frame < 45; ++Tally::frame) {
        // Holds at frames 4, 13, 22, 31 and 40, switching by turns to Idle and Run. Falling
        // objects are left out so that their clip reaches its event, and destroyed victims are
        // skipped.
        if (Tally::frame % 9 == 4)
            for (int j = 1; j < kAnimations; j += 3)
                if (Alive(ids[j]) && j % 20 != 0)
                    animations[j]->CrossFade(Tally::frame % 18 == 4 ? "Idle" : "Run", 0.15f);
        if (Tally::frame == 20)
            for (int i = 0; i < kAnimators; i += 4)
                animators[i]->SetBool("Attacking", true);
        World::Get().Frame(1.0f / 30.0f);
    }
    std::vector<Snapshot> snaps;
    // No victim is an Animator, so these pointers need no check. The animations below do, as six
    // of them are gone by now.
    for (Animator* a : animators)
        snaps.push_back(Snap(a->pose(), a->GetCurrentAnimatorStateInfo(0).name));
    for (int j = 0; j < kAnimations; ++j)
        if (Alive(ids[j])) snaps.push_back(Snap(animations[j]->pose(), animations[j]->pose().clipName()));
    return {Tally::log, snaps};
}

TEST_F(ParallelAnimationTest, ACrowdStepsAlikeOnOneTwoAndEightThreads) {
    const auto [log, snaps] = RunCrowd(1);
    // Guards against a comparison of nearly empty logs, which would agree without proving
    // anything.
    ASSERT_GT(log.size(), 500u);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const Tally::Entry& e) { return e.event == "Fell"; }),
              6);
    // Within a frame, objects fire in the order they joined the step.
    for (size_t k = 1; k < log.size(); ++k)
        if (log[k].frame == log[k - 1].frame) {
            // Tags were handed out in creation order. Equal neighbours are allowed, since one
            // object can pass several events in a frame.
            EXPECT_GE(log[k].tag, log[k - 1].tag) << "entry " << k;
        }
    for (int threads : {2, 8}) {
        // The run on one thread is the reference; each further run builds the same crowd from
        // scratch.
        const auto [otherLog, otherSnaps] = RunCrowd(threads);
        EXPECT_EQ(otherLog, log) << threads << " threads";
        EXPECT_EQ(otherSnaps, snaps) << threads << " threads";
    }
}

} // namespace
} // namespace engine
