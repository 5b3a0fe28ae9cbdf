#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::TriggerLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjectsOnce) {
    // Neither side has a rigid body: a trigger moved by its transform into a static collider.
    GameObject* sensor = Make("Sensor", {0, 0, -5});
    sensor->AddComponent<SphereCollider>(Vector3(0, 0, 0), 0.5f, true);
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    GameObject* wall = Make("Wall", {0, 0, 0});
    wall->AddComponent<BoxCollider>();
    auto* wallLog = wall->AddComponent<TriggerLog>();

    Step(3);
    EXPECT_THAT(sensorLog->events, IsEmpty());

    sensor->transform().set_position({0, 0, 0.2f});
    Step(5);
    EXPECT_THAT(sensorLog->events, ElementsAre("enter Wall"));
    EXPECT_THAT(wallLog->events, ElementsAre("enter Sensor"));

    sensor->transform().set_position({0, 0, 5});
    Step(3);
    EXPECT_THAT(sensorLog->events, ElementsAre("enter Wall", "exit Wall"));
    EXPECT_THAT(wallLog->events, ElementsAre("enter Sensor", "exit Sensor"));
}

TEST_F(PhysicsTest, FallingTriggerBodyEntersTheGround) {
    // An arrow: a dynamic body whose only collider is a trigger passes into the ground it meets.
    GameObject* ground = Make("Ground", {0, 0, 0});
    ground->AddComponent<BoxCollider>(Vector3(0, -25, 0), Vector3(100, 50, 100));
    GameObject* arrow = Make("Arrow", {0, 2, 0});
    arrow->AddComponent<Rigidbody>();
    arrow->AddComponent<CapsuleCollider>(Vector3(0, 0, 0), 0.1f, 1.0f, CapsuleCollider::Z, true);
    auto* log = arrow->AddComponent<TriggerLog>();

    Step(100);
    EXPECT_THAT(log->events, ElementsAre("enter Ground"));
    EXPECT_LT(arrow->transform().position().y, -1.0f) << "a trigger does not stop its body";
    EXPECT_EQ(arrow->GetComponent<Collider>()->attachedRigidbody(), arrow->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, DisablingOrDestroyingEndsOverlapsWithoutExit) {
    GameObject* sensor = Make("Sensor", {0, 0, 0});
    auto* sensorCollider = sensor->AddComponent<SphereCollider>(Vector3(0, 0, 0), 1.0f, true);
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    GameObject* a = Make("A", {0.5f, 0, 0});
    a->AddComponent<BoxCollider>();
    GameObject* b = Make("B", {-0.5f, 0, 0});
    b->AddComponent<BoxCollider>();
    Step();
    EXPECT_EQ(sensorLog->events.size(), 2u);
    sensorLog->events.clear();

    Destroy(a);
    b->SetActive(false);
    Step(3);
    EXPECT_THAT(sensorLog->events, IsEmpty());

    b->SetActive(true);
    Step();
    EXPECT_THAT(sensorLog->events, ElementsAre("enter B"));

    sensorCollider->set_enabled(false);
    Step();
    sensorCollider->set_enabled(true);
    sensorLog->events.clear();
    Step();
    EXPECT_THAT(sensorLog->events, ElementsAre("enter B")) << "a re-enabled trigger enters afresh";
}

namespace {

// Destroys its own object on its first trigger entry, as an arrow does when it hits.
class SelfDestroyOnEnter : public Behaviour {
  public:
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        Destroy(&gameObject());
        other.gameObject().transform().Translate({0, 1, 0}, Space::World); // touching the other is still fine
    }
    static inline int enters = 0;
};

} // namespace

TEST_F(PhysicsTest, DestroyingItselfInsideItsTriggerEventIsSafe) {
    GameObject* arrow = Make("Arrow", {0, 0, 0});
    arrow->AddComponent<SphereCollider>(Vector3(0, 0, 0), 1.0f, true);
    Ref<SelfDestroyOnEnter> ref(arrow->AddComponent<SelfDestroyOnEnter>());
    // Two units in reach in the same step: only the first contact is handed out.
    GameObject* first = Make("First", {0.5f, 0, 0});
    first->AddComponent<CapsuleCollider>();
    auto* firstLog = first->AddComponent<TriggerLog>();
    GameObject* second = Make("Second", {-0.5f, 0, 0});
    second->AddComponent<CapsuleCollider>();
    auto* secondLog = second->AddComponent<TriggerLog>();

    SelfDestroyOnEnter::enters = 0;
    Step();
    EXPECT_EQ(SelfDestroyOnEnter::enters, 1);
    EXPECT_FALSE(ref) << "removed at the end of the frame";
    EXPECT_EQ(firstLog->events.size() + secondLog->events.size(), 0u)
        << "an object on its way out sends no more trigger events";
    Step(3);
    EXPECT_THAT(firstLog->events, IsEmpty());
    EXPECT_THAT(secondLog->events, IsEmpty());
}
