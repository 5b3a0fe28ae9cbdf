/*
 * Steps the world in small frames and checks which delayed calls and coroutines ran, in what order
 * and at what time. The behaviours record what happens to them: Caller stores a name and the
 * scaled time of a call, and Walker's routines store times or frame numbers in one list. Those
 * records die with their object, so tests that destroy it read them beforehand or watch a Ref or a
 * static counter instead. Calls and routines advance inside World::Frame, except that a routine
 * runs up to its first wait as soon as it is started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Caller : public Behaviour {
  public:
    std::vector<std::pair<std::string, float>> calls;
    void Ping() { calls.emplace_back("Ping", Time::time()); }
    void Pong() { calls.emplace_back("Pong", Time::time()); }
    void SelfDestruct() { Destroy(&gameObject()); }
    // Invoke and its relatives take method names, and this table maps each name to a member
    // function. It is static, so it is built once and shared by every Caller; a method missing
    // from it cannot be called by name.
    const MethodTable& Methods() const override {
        static const MethodTable t = MakeMethods<Caller>(
            {{"Ping", &Caller::Ping}, {"Pong", &Caller::Pong}, {"SelfDestruct", &Caller::SelfDestruct}});
        return t;
    }
};

class Scheduling : public ::testing::Test {
  protected:
    void SetUp() override { World::Reset(); }
    static void Run(float seconds, float step = 0.01f) {
        // The small slack keeps rounding in the summed t from adding a frame: Run(0.1f) makes ten
        // frames of 0.01.
        for (float t = 0; t < seconds - 1e-6f; t += step)
            World::Get().Frame(step);
    }
};

size_t CountOf(const Caller& c, const std::string& name) {
    size_t n = 0;
    for (auto& [m, t] : c.calls)
        n += m == name;
    return n;
}

} // namespace

TEST_F(Scheduling, DelayedCallsTable) {
    struct Case {
        const char* what;
        void (*setup)(Caller&);
        float runFor;
        size_t pings, pongs;
    };
    // Each row gives a setup, the time to run and the expected counts. The repeating row is due at
    // 0.1, 0.2, 0.3, 0.4 and 0.5 within its 0.55, hence five pings.
    const Case cases[] = {
        {"single call after its delay", [](Caller& c) { c.Invoke("Ping", 0.1f); }, 0.2f, 1, 0},
        {"not before its delay", [](Caller& c) { c.Invoke("Ping", 0.5f); }, 0.3f, 0, 0},
        {"repeating", [](Caller& c) { c.InvokeRepeating("Ping", 0.1f, 0.1f); }, 0.55f, 5, 0},
        {"several of one name",
         [](Caller& c) {
             c.Invoke("Ping", 0.1f);
             c.Invoke("Ping", 0.2f);
             // Same name and same delay as the call before it, yet it is a call of its own and
             // must not replace the other.
             c.Invoke("Ping", 0.2f);
         },
         0.3f, 3, 0},
        {"cancel by name keeps the others",
         [](Caller& c) {
             c.Invoke("Ping", 0.1f);
             c.Invoke("Pong", 0.1f);
             c.CancelInvoke("Ping");
         },
         0.2f, 0, 1},
        {"cancel all",
         [](Caller& c) {
             // Due without delay, but no frame runs before the cancel below, so not even the first
             // call happens.
             c.InvokeRepeating("Ping", 0, 0.1f);
             c.Invoke("Pong", 0.1f);
             c.CancelInvoke();
         },
         0.3f, 0, 0},
        {"unknown name does nothing", [](Caller& c) { c.Invoke("Nope", 0.0f); }, 0.1f, 0, 0},
    };
    for (const Case& k : cases) {
        // SetUp runs once for the whole table, so each row resets the world itself to keep earlier
        // callers out of it.
        World::Reset();
        LogCapture quiet;
        auto* c = GameObject::Create("c")->AddComponent<Caller>();
        k.setup(*c);
        Run(k.runFor);
        EXPECT_EQ(CountOf(*c, "Ping"), k.pings) << k.what;
        EXPECT_EQ(CountOf(*c, "Pong"), k.pongs) << k.what;
    }
}

TEST_F(Scheduling, IsInvokingAndOrderOfDueCalls) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    // The later call is requested first, so order of request and order of due time differ and the
    // test can tell them apart.
    c->Invoke("Pong", 0.2f);
    c->Invoke("Ping", 0.1f);
    EXPECT_TRUE(c->IsInvoking("Ping"));
    EXPECT_TRUE(c->IsInvoking());
    EXPECT_FALSE(c->IsInvoking("SelfDestruct"));
    World::Get().Frame(0.3f); // both due in one frame: earliest first
    ASSERT_EQ(c->calls.size(), 2u);
    EXPECT_EQ(c->calls[0].first, "Ping");
    EXPECT_EQ(c->calls[1].first, "Pong");
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(Scheduling, CancelledByDestroyAndPausedByTimeScale) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    c->InvokeRepeating("Ping", 0.05f, 0.05f);
    Time::set_timeScale(0.0f);
    Run(1.0f);
    EXPECT_TRUE(c->calls.empty()) << "scaled time stands still";
    Time::set_timeScale(1.0f);
    // With time moving again, 0.1 seconds reach the due times 0.05 and 0.1, hence two pings.
    Run(0.1f);
    EXPECT_EQ(CountOf(*c, "Ping"), 2u);
    Ref<Caller> ref(c);
    // The object destroys itself from within a scheduled call while its repeating Ping is still
    // pending; the run afterwards goes on with both gone.
    c->Invoke("SelfDestruct", 0.0f);
    Run(0.5f);
    EXPECT_FALSE(ref);
}

namespace {
class Walker : public Behaviour {
  public:
    std::vector<float> marks;
    // Leaves one mark before each wait and -1 at the end, so a walk that finishes has count + 1
    // marks and one that was cut short has no -1.
    Routine Walk(float step, int count) {
        for (int i = 0; i < count; ++i) {
            marks.push_back(Time::time());
            co_await Seconds{step};
        }
        marks.push_back(-1.0f);
    }
    Routine Frames() {
        marks.push_back(static_cast<float>(Time::frameCount()));
        co_await NextFrame{};
        marks.push_back(static_cast<float>(Time::frameCount()));
    }
    // Counts the frames freed through a local that lives in the frame.
    struct FrameGuard {
        ~FrameGuard() { ++freed; }
    };
    // Static, because the count must still be readable after the Walker that raised it is gone.
    static inline int freed = 0;
    // The loop has no way out, so the guard's destructor runs only when the coroutine frame itself
    // is destroyed. After DestroyImmediate the loop goes straight to its next wait and must not
    // touch the object in between.
    Routine Forever(bool destroyOwnObject) {
        FrameGuard guard;
        for (;;) {
            co_await Seconds{0.1f};
            if (destroyOwnObject) DestroyImmediate(&gameObject());
        }
    }
};
} // namespace

// A routine's frame goes with its object at once, also when the routine itself destroys that object.
TEST_F(Scheduling, RoutineFrameIsFreedWithItsObject) {
    Walker::freed = 0;
    auto* w = GameObject::Create("w")->AddComponent<Walker>();
    w->StartCoroutine(w->Forever(false));
    // 0.15 seconds pass the first wait of 0.1, so the routine is parked in its second one when the
    // object is destroyed.
    Run(0.15f);
    DestroyImmediate(&w->gameObject());
    // Checked with no frame in between, since the release has to happen inside DestroyImmediate.
    EXPECT_EQ(Walker::freed, 1);
    auto* self = GameObject::Create("self")->AddComponent<Walker>();
    self->StartCoroutine(self->Forever(true));
    Run(0.15f);
    EXPECT_EQ(Walker::freed, 2);
    EXPECT_TRUE(GameObject::Find("self") == nullptr);
}

TEST_F(Scheduling, RoutinesWaitSecondsAndEndWithTheirObject) {
    auto* w = GameObject::Create("w")->AddComponent<Walker>();
    w->StartCoroutine(w->Walk(0.1f, 3));
    ASSERT_EQ(w->marks.size(), 1u) << "runs at once up to its first wait";
    Run(0.35f);
    // Marks at the start and after about 0.1 and 0.2 seconds, then the -1 when the third wait ends
    // at about 0.3.
    ASSERT_EQ(w->marks.size(), 4u);
    // A wait ends on a frame, so the time may be late by one step of 0.01 plus rounding.
    EXPECT_NEAR(w->marks[1], 0.1f, 0.011f);
    EXPECT_NEAR(w->marks[2], 0.2f, 0.011f);
    EXPECT_EQ(w->marks[3], -1.0f);

    auto* w2 = GameObject::Create("w2")->AddComponent<Walker>();
    w2->StartCoroutine(w2->Walk(0.1f, 100));
    Run(0.15f);
    // Read now, because marks is freed together with the object.
    size_t before = w2->marks.size();
    Destroy(&w2->gameObject());
    Run(0.5f); // must not resume into a freed object
    EXPECT_EQ(before, 2u);
}

TEST_F(Scheduling, RoutineStoppedByNameAndByDeactivation) {
    auto* w = GameObject::Create("w")->AddComponent<Walker>();
    HandleId id = w->StartCoroutine(w->Walk(0.1f, 100));
    Run(0.15f);
    w->StopCoroutine(id);
    Run(0.5f);
    EXPECT_EQ(w->marks.size(), 2u);
    w->StartCoroutine(w->Walk(0.1f, 100));
    w->gameObject().SetActive(false);
    Run(0.5f);
    // The second walk adds its first mark on starting, and deactivation ends it before another: 2
    // + 1 = 3.
    EXPECT_EQ(w->marks.size(), 3u);
    w->gameObject().SetActive(true);
    w->StartCoroutine(w->Frames());
    uint64_t f = Time::frameCount();
    World::Get().Frame(0.01f);
    // The walk ended by deactivation does not come back with the object, so Frames alone adds to
    // the list: 3 + 2 = 5.
    ASSERT_EQ(w->marks.size(), 5u);
    EXPECT_EQ(w->marks[4], static_cast<float>(f + 1));
}
