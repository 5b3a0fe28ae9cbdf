#include "PhysicsTestSupport.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Workers.h"
#include "engine/physics/PhysicsSystem.h"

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

namespace physics_test {
namespace {

using namespace engine;

// Every broadphase box is the one the world's own update of that object gives.
void ExpectBoxesAsTheWorldPlacesThem(btCollisionWorld& world) {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        const btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
        world.updateSingleAabb(objects[i]);
        ASSERT_TRUE(min == proxy->m_aabbMin && max == proxy->m_aabbMax) << "object " << i;
    }
}

// Hundreds of moving colliders, a sweeping trigger and rays as placed: the placements are taken on the
// workers and handed to the broadphase in one order, so four threads give what one gives.
TEST_F(PhysicsTest, ManyMovingCollidersPlaceAlikeOnOneThreadAndOnFour) {
    auto run = [this](int threads) {
        World::Reset();
        InstallPhysics();
        Workers::Get().SetThreads(threads);
        std::vector<GameObject*> units;
        for (int i = 0; i < 600; ++i) {
            GameObject* unit = Make("U" + std::to_string(i), {(i % 30) * 1.5f, 0, (i / 30) * 1.5f});
            if (i % 2)
                unit->AddComponent<CapsuleCollider>(Vector3(0, 1, 0), 0.4f, 2.0f, CapsuleCollider::Y);
            else
                unit->AddComponent<SphereCollider>(Vector3(0, 0, 0), 0.5f);
            units.push_back(unit);
        }
        // One rides on another until it is let go: read on this thread while it has had a parent.
        units[7]->transform().SetParent(&units[8]->transform());
        GameObject* sensor = Make("Sensor", {-3, 0, 10});
        sensor->AddComponent<SphereCollider>(Vector3(0, 0, 0), 1.0f, true);
        auto* log = sensor->AddComponent<TriggerLog>();
        std::vector<std::string> seen;
        for (int step = 0; step < 40; ++step) {
            for (size_t i = 0; i < units.size(); ++i) {
                const float phase = 0.1f * static_cast<float>(step) + 0.37f * static_cast<float>(i);
                Transform& t = units[i]->transform();
                t.set_position(t.position() + Vector3(0.05f * std::sin(phase), 0, 0.05f * std::cos(phase)));
                t.set_rotation(math::AngleAxis(10.0f * static_cast<float>(step), Vector3(0, 0, 1)));
            }
            if (step == 20) units[7]->transform().SetParent(nullptr);
            sensor->transform().set_position(sensor->transform().position() + Vector3(1.2f, 0, 0));
            Step();
            // A step's events come in the order of the objects' handles, which differ from run to run.
            std::sort(log->events.begin(), log->events.end());
            seen.insert(seen.end(), log->events.begin(), log->events.end());
            log->events.clear();
            // The first step adds them to the world, which boxes them without the contact margin.
            if (step > 0) ExpectBoxesAsTheWorldPlacesThem(PhysicsSystem::Get().world());
            RaycastHit hit;
            if (Physics::RaycastAsPlaced({-5, 0.2f, 10.4f}, {1, 0, 0}, hit, 100.0f))
                seen.push_back(hit.collider->name() + " " + std::to_string(hit.distance));
        }
        return seen;
    };
    const std::vector<std::string> one = run(1);
    EXPECT_EQ(run(4), one);
    EXPECT_THAT(one, testing::Contains(testing::StartsWith("enter U")));
    Workers::Get().SetThreads(1);
}

} // namespace
} // namespace physics_test
