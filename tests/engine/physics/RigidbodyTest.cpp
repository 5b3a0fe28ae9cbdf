/*
 * Runs rigid bodies through fixed steps and compares where they end up, and how fast, with simple
 * mechanics. Bodies and transforms drive each other: a dynamic body writes its motion to the
 * transform, a transform set from outside moves the body, and a kinematic body follows its
 * transform alone. Several tests end with a ray, to show that the collider went along with the
 * object.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, DynamicSphereFallsOntoPlaneAndStops) {
    Make("Ground", {0, 0, 0})->AddComponent<PlaneCollider>();
    GameObject* ball = Make("Ball", {0, 5, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>(Vector3(0, 0, 0), 0.5f);

    Step(10);
    // Ten steps make 0.2 s, a drop of about 0.196 by the formula. The tolerance leaves room for
    // integrating in discrete steps, which does not give exactly the same drop.
    float t = 0.2f;
    EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * t * t, 0.05f) << "free fall";
    EXPECT_LT(body->velocity().y, -1.5f);

    // Another 4 s is far more than the fall needs, so the ball should be at rest with its centre
    // one radius above the plane.
    Step(200);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, BodyAndColliderMayComeInEitherOrder) {
    // The box is 1 high and centred at -0.5, which puts its top at y = 0; unit crates therefore
    // rest at 0.5.
    Make("Ground", {0, 0, 0})->AddComponent<BoxCollider>(Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject* bodyFirst = Make("BodyFirst", {-3, 3, 0});
    bodyFirst->AddComponent<Rigidbody>();
    bodyFirst->AddComponent<BoxCollider>();
    GameObject* colliderFirst = Make("ColliderFirst", {3, 3, 0});
    colliderFirst->AddComponent<BoxCollider>();
    colliderFirst->AddComponent<Rigidbody>();

    Step(150);
    EXPECT_NEAR(bodyFirst->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(colliderFirst->transform().position().y, 0.5f, 0.03f);
}

// Force and Impulse are divided by the mass, the other two are not; Force and Acceleration are
// also multiplied by the step of 0.02. With mass 2 the push of 10 gives 0.1, 0.2, 5 and 10 in
// table order.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected; // x velocity after one fixed step, mass 2, push of 10 along x
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        World::Reset();
        GameObject* go = Make("Body", {0, 10, 0});
        auto* body = go->AddComponent<Rigidbody>();
        go->AddComponent<SphereCollider>();
        body->set_mass(2.0f);
        body->set_useGravity(false);
        body->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
        // No new push is added before this step, so a force left over from the first one would
        // double the result.
        Step();
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << "a force acts over one step only";
        EXPECT_NEAR(go->transform().position().y, 10.0f, 1e-5f);
    }
}

TEST_F(PhysicsTest, DragSlowsByItsRatePerSecond) {
    GameObject* go = Make("Body", {0, 10, 0});
    auto* body = go->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    body->set_drag(5.0f);
    body->set_velocity({10, 0, 0});
    Step();
    // One step takes off 5 * 0.02 = 10 percent, leaving 9. Exponential decay would leave about
    // 9.05, outside the tolerance.
    EXPECT_NEAR(body->velocity().x, 10.0f * (1.0f - 5.0f * 0.02f), 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndDoNotFall) {
    Make("Ground", {0, 0, 0})->AddComponent<PlaneCollider>();
    GameObject* platform = Make("Platform", {0, 3, 0});
    auto* body = platform->AddComponent<Rigidbody>();
    body->set_isKinematic(true);
    platform->AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(4, 0.5f, 4));
    // A kinematic body must ignore even a strong push.
    body->AddForce({0, -1000, 0}, ForceMode::Impulse);

    Step(50);
    EXPECT_FLOAT_EQ(platform->transform().position().y, 3.0f);

    platform->transform().set_position({10, 3, 0});
    Step();
    RaycastHit hit;
    // The platform is 4 wide, so it spans x from 8 to 12 now and spanned -2 to 2 before. Had the
    // collider stayed behind, the ray at x = 10 would meet the ground instead.
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.transform, &platform->transform());
    EXPECT_EQ(hit.rigidbody(), body);
}

TEST_F(PhysicsTest, MakingAFallingBodyKinematicStopsIt) {
    // An arrow sticks: velocity to zero, kinematic, then carried by what it hit.
    GameObject* arrow = Make("Arrow", {0, 10, 0});
    auto* body = arrow->AddComponent<Rigidbody>();
    arrow->AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 1));
    Step(10);
    body->set_velocity({0, 0, 0});
    body->set_isKinematic(true);
    float stuckAt = arrow->transform().position().y;
    Step(20);
    EXPECT_FLOAT_EQ(arrow->transform().position().y, stuckAt);

    GameObject* unit = Make("Unit", {0, stuckAt, 0});
    // The unit stands exactly where the arrow stuck and has no collider, so moving it to x = 5
    // takes the arrow there and the ray can only meet the arrow.
    arrow->transform().SetParent(&unit->transform());
    unit->transform().set_position({5, stuckAt, 0});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, stuckAt, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform, &arrow->transform());
}

TEST_F(PhysicsTest, FrozenRotationKeepsABodyUpright) {
    Make("Ground", {0, 0, 0})->AddComponent<PlaneCollider>();
    GameObject* go = Make("Crate", {0, 3, 0});
    auto* body = go->AddComponent<Rigidbody>();
    go->AddComponent<BoxCollider>();
    body->set_constraints(RigidbodyConstraints::FreezeRotation);
    // Set after the freeze, so the constraint has to hold against a spin given later, not just
    // against contacts.
    body->set_angularVelocity({3, 0, 3});
    Step(100);
    EXPECT_NEAR(math::Angle(go->transform().rotation(), Quaternion(1, 0, 0, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, DestroyedBodyLeavesItsCollidersStatic) {
    GameObject* go = Make("Crate", {0, 3, 0});
    auto* body = go->AddComponent<Rigidbody>();
    auto* box = go->AddComponent<BoxCollider>();
    Step(5);
    EXPECT_EQ(box->attachedRigidbody(), body);
    Destroy(body);
    Step();
    // Read after the step that removes the body, since the crate may still fall during that frame.
    float y = go->transform().position().y;
    Step(20);
    EXPECT_FLOAT_EQ(go->transform().position().y, y);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // The collider outlives its body and must still be found by rays.
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, y, -5}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsADynamicBody) {
    // A template builds the body at the origin; the spawn then places it, before or after its first step.
    GameObject* arrow = Make("Arrow", {0, 0, 0});
    auto* body = arrow->AddComponent<Rigidbody>();
    arrow->AddComponent<SphereCollider>(Vector3(0, 0, 0), 0.1f);
    body->set_useGravity(false);
    arrow->transform().set_position({10, 5, 0});
    body->set_velocity({1, 0, 0});
    // Fifty steps are one second at 1 unit per second: 10 + 1 = 11. Starting again from -20, the
    // same speed leads to -19.
    Step(50);
    EXPECT_NEAR(arrow->transform().position().x, 11.0f, 1e-3f);
    EXPECT_NEAR(arrow->transform().position().y, 5.0f, 1e-4f);

    arrow->transform().set_position({-20, 5, 0});
    Step(50);
    EXPECT_NEAR(arrow->transform().position().x, -19.0f, 1e-3f) << "the velocity is kept";
}
