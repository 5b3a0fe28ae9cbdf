#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/engine/core/AllocationCounter.h"

using namespace engine;

namespace {

Event tick;

// A unit's worth of engine work each frame: an update, a repeating delayed call, a routine that waits,
// and an event it listens to.
class Busy : public Behaviour {
  public:
    int heard = 0, updates = 0, calls = 0, wakes = 0;
    void Start() override {
        tick.Subscribe(this, &Busy::Hear);
        InvokeRepeating("Call", 0.05f, 0.05f);
        StartCoroutine(Wait());
    }
    void OnDestroy() override { tick.Unsubscribe(this, &Busy::Hear); }
    void Update() override { ++updates; }
    void Hear() { ++heard; }
    void Call() { ++calls; }
    Routine Wait() {
        for (;;) {
            co_await Seconds{0.03f};
            ++wakes;
        }
    }
    const MethodTable& Methods() const override {
        static const MethodTable t = MakeMethods<Busy>({{"Call", &Busy::Call}});
        return t;
    }
};

// Raises the event every frame.
class Raiser : public Behaviour {
  public:
    void Update() override { tick.Raise(); }
};

// Takes another tree with it when it goes, as a unit takes its effects.
class TakesAlong : public Behaviour {
  public:
    Ref<GameObject> other;
    void OnDestroy() override {
        if (GameObject* go = other.Get()) Destroy(go);
    }
};

TEST(FrameAllocation, ASteadyFrameOfAThousandObjectsAllocatesNothing) {
    World::Reset();
    std::vector<Busy*> busy;
    for (int i = 0; i < 1000; ++i) {
        GameObject* unit = GameObject::Create("Unit");
        GameObject::Create("Health", &unit->transform());
        busy.push_back(unit->AddComponent<Busy>());
    }
    GameObject::Create("Raiser")->AddComponent<Raiser>();
    // Objects that go, a few a frame, some taking another tree along from their OnDestroy.
    std::vector<GameObject*> doomed;
    for (int i = 0; i < 700; ++i) {
        GameObject* go = GameObject::Create("Doomed");
        GameObject::Create("Child", &go->transform());
        GameObject* along = GameObject::Create("Along");
        go->AddComponent<TakesAlong>()->other = along;
        doomed.push_back(go);
    }
    size_t next = 0;
    auto frame = [&] {
        Destroy(doomed[next++]);
        Destroy(doomed[next++]);
        World::Get().Frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 30; ++i)
        frame();

    allocation_counter::allocations = 0;
    allocation_counter::counting = true;
    for (int i = 0; i < 300; ++i)
        frame();
    allocation_counter::counting = false;
    EXPECT_EQ(allocation_counter::allocations.load(), 0u);
    // The work did happen.
    EXPECT_EQ(busy[0]->updates, 330);
    EXPECT_EQ(busy[0]->heard, 330);
    EXPECT_GE(busy[0]->calls, 100);
    EXPECT_GE(busy[0]->wakes, 150);
    EXPECT_EQ(World::Get().Objects().size(), 1000u * 2 + 1 + 40u * 3);
    World::Reset();
    tick.Clear();
}

} // namespace
