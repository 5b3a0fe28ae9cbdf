/*
 * Exercises scene loading, events, the random stream and transform math through the engine's
 * public calls. The scene tests register two small loaders that each create one named object, so
 * looking up that name tells which scene's content is alive. The world, the scene registry and the
 * random stream are global, so the tests reset or seed what they rely on before using it.
 * LoadScene and Destroy are requests that a following World::Frame carries out, which is why a
 * frame is stepped between such a request and the check of its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
class SceneFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Reset();
        SceneManager::Clear();
        // The object made by each loader is the mark that the tests look up to see whether that
        // scene's content is present.
        SceneManager::Register("A", [] { GameObject::Create("fromA"); });
        SceneManager::Register("B", [] { GameObject::Create("fromB"); });
    }
};
} // namespace

TEST_F(SceneFlow, LoadAtEndOfFrameKeepsSurvivorsAndDropsTheRest) {
    World::Get().LoadSceneNow("A");
    GameObject* keeper = GameObject::Create("keeper");
    // The mark is set before keeper has children, so keptChild and leaver become survivors by
    // being created under it, without a mark of their own.
    DontDestroyOnLoad(*keeper);
    GameObject* keptChild = GameObject::Create("keptChild", &keeper->transform());
    GameObject* leaver = GameObject::Create("leaver", &keeper->transform());
    GameObject* joiner = GameObject::Create("joiner");
    GameObject* plain = GameObject::Create("plain");
    // A Ref turns false once its object is destroyed. The raw pointers could dangle after the
    // load, so survival is asked of the Refs.
    Ref<GameObject> kr(keeper), kcr(keptChild), lr(leaver), jr(joiner), pr(plain);
    leaver->transform().SetParent(nullptr); // leaves a surviving root: stays with the survivors
    // joiner was created in scene A; being moved under a survivor is enough to carry it through
    // the load.
    joiner->transform().SetParent(&keeper->transform());
    World::Get().Frame(0.5f);
    SceneManager::LoadScene("B");
    EXPECT_NE(GameObject::Find("fromA"), nullptr) << "not before the end of the frame";
    World::Get().Frame(0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_EQ(GameObject::Find("fromA"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_TRUE(kr && kcr && lr && jr);
    EXPECT_FALSE(pr);
    // Two frames of 0.5 have run, yet the time reads 0 because the load at the end of the second
    // frame restarts it.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    // Moving a survivor under a scene object makes it part of that scene.
    keptChild->transform().SetParent(&GameObject::Find("fromB")->transform());
    SceneManager::LoadScene("A");
    World::Get().Frame(0.1f);
    // keptChild goes with scene B because it now hangs under fromB, while keeper, its former
    // parent, survives a second load.
    EXPECT_FALSE(kcr);
    EXPECT_TRUE(kr);
}

TEST_F(SceneFlow, UnknownSceneChangesNothing) {
    World::Get().LoadSceneNow("A");
    // The capture has to be open before the request, so that the message is caught whether it is
    // logged by the call or by the frame.
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    World::Get().Frame(0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    EXPECT_TRUE(log.Contains("Nowhere"));
}

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    // When set, the listener takes itself off this event from inside its own handler, while the
    // event is still being raised. Null leaves it subscribed.
    Event* ev = nullptr;
    void Hear() {
        log->push_back(name);
        if (ev) ev->Unsubscribe(this, &Listener::Hear);
    }
};
// A plain function has no object to carry its log, so the test points this at its local vector
// before raising.
std::vector<std::string>* freeLog;
void FreeHandler() {
    freeLog->push_back("free");
}
class Dying : public Behaviour {
  public:
    int heard = 0;
    void Hear() { ++heard; }
};
} // namespace

TEST(Events, OrderUnsubscribeDuringRaiseAndUnknownHandlers) {
    World::Reset();
    std::vector<std::string> log;
    freeLog = &log;
    Event ev;
    // Only b is given the event, so b alone unsubscribes as it is heard.
    Listener a{&log, "a"}, b{&log, "b", &ev}, c{&log, "c"};
    ev.Subscribe(&a, &Listener::Hear);
    ev.Subscribe(&b, &Listener::Hear);
    ev.Subscribe(&FreeHandler);
    ev.Subscribe(&c, &Listener::Hear);
    ev.Unsubscribe(&c, &Listener::Hear);
    ev.Unsubscribe(&c, &Listener::Hear); // never subscribed any more: nothing happens
    Listener stranger{&log, "x"};
    ev.Unsubscribe(&stranger, &Listener::Hear);
    ev.Raise();
    // "free" comes right after b, which shows that a handler removing itself mid-raise does not
    // make the next one be skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "free"}));
    log.clear();
    ev.Raise(); // b removed itself during the first raise
    EXPECT_EQ(log, (std::vector<std::string>{"a", "free"}));

    // Unsubscribe removes only the latest registration of a handler subscribed twice.
    Event twice;
    twice.Subscribe(&a, &Listener::Hear);
    twice.Subscribe(&a, &Listener::Hear);
    twice.Unsubscribe(&a, &Listener::Hear);
    EXPECT_EQ(twice.Count(), 1u);

    // A component handler that was destroyed without unsubscribing is skipped.
    Event owned;
    auto* d = GameObject::Create("d")->AddComponent<Dying>();
    owned.Subscribe(d, &Dying::Hear);
    owned.Raise();
    EXPECT_EQ(d->heard, 1);
    Destroy(&d->gameObject());
    World::Get().Frame(0.01f);
    // d points to a freed component by now, so its counter is read before the destruction and only
    // the event's own count is checked after this raise.
    owned.Raise();
    EXPECT_EQ(owned.Count(), 0u);
}

TEST(RandomStream, RangesAndSeeds) {
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        // Two int arguments give whole numbers from 5 to 9, while the float form below may return
        // its upper bound.
        int v = Random::Range(5, 10);
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 10) << "whole numbers exclude the upper bound";
        // With five possible values, 2000 draws make it practically certain that the lower bound
        // turns up if it can be drawn.
        sawLow |= v == 5;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    Random::InitState(99);
    int a = Random::Range(0, 1000000);
    // Seeding again with the same number restarts the stream, so the first draw repeats.
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(TransformMath, ParentsEulerLookAtAndOwnAxes) {
    World::Reset();
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", &p->transform());
    p->transform().set_position({10, 0, 0});
    p->transform().set_eulerAngles({0, 90, 0});
    c->transform().set_localPosition({0, 0, 1});
    Vector3 w = c->transform().position();
    // The quarter turn carries the child's local +Z to world +X, so x is 10 + 1 = 11 and z is 0.
    EXPECT_NEAR(w.x, 11.0f, 1e-4f) << "a child one unit forward of a parent turned right stands to the right";
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    Vector3 e = p->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
    c->transform().SetParent(nullptr);
    EXPECT_NEAR(c->transform().position().x, 11.0f, 1e-4f) << "world pose kept";
    GameObject* q = GameObject::Create("q");
    q->transform().LookAt(Vector3(0, 0, -5));
    EXPECT_NEAR(q->transform().forward().z, -1.0f, 1e-4f);
    Quaternion before = q->transform().rotation();
    q->transform().LookAt(q->transform().position()); // no direction: facing unchanged
    EXPECT_NEAR(math::Angle(before, q->transform().rotation()), 0.0f, 1e-3f);
    q->transform().Translate({0, 0, 2}); // along its own forward
    // q still stands at the origin facing -Z, so a step of 2 along its own axis ends at z = -2.
    EXPECT_NEAR(q->transform().position().z, -2.0f, 1e-4f);
    p->transform().set_localScale({2, 2, 2});
    GameObject* d = GameObject::Create("d", &p->transform());
    EXPECT_NEAR(d->transform().lossyScale().x, 2.0f, 1e-5f);
}
