/*
 * Checks ray queries and collider bounds against distances worked out by hand. Most targets stand
 * on the +Z axis and most rays leave the origin, so an expected distance is the centre's z less
 * the half size along z. Raycast brings moved colliders up to date before it looks, whereas
 * RaycastAsPlaced takes them where the last query or step left them. The later tests rely on that
 * difference, and on steps placing static colliders too.
 */
#include <functional>

#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

struct ShapeCase {
    const char* name;
    std::function<void(GameObject&)> build; // the object stands at (0, 0, 5)
    float distance;                         // from the origin along +Z to the first surface
};

// The plain box has half size 1, so its near face is at 5 - 1 = 4. The off-centre one has its
// centre moved to z = 4, which brings the face to 3.
const ShapeCase kShapes[] = {
    {"box", [](GameObject& go) { go.AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(2, 2, 2)); }, 4.0f},
    {"box off centre",
     [](GameObject& go) { go.AddComponent<BoxCollider>(Vector3(0, 0, -1), Vector3(2, 2, 2)); }, 3.0f},
    {"scaled box",
     [](GameObject& go) {
         // Scale 2 doubles the half size from 1 to 2, hence 5 - 2 = 3.
         go.transform().set_localScale({2, 2, 2});
         go.AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(2, 2, 2));
     },
     3.0f},
    {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>(Vector3(0, 0, 0), 1.0f); }, 4.0f},
    {"sphere, non-uniform scale",
     [](GameObject& go) {
         // A sphere stays a sphere under uneven scale: its radius takes the largest factor, here
         // x. The ray runs along z, where the scale is 1, yet meets the surface at 5 - 3 = 2.
         go.transform().set_localScale({3, 1, 1});
         go.AddComponent<SphereCollider>(Vector3(0, 0, 0), 1.0f);
     },
     2.0f},
    {"upright capsule",
     [](GameObject& go) { go.AddComponent<CapsuleCollider>(Vector3(0, 0, 0), 0.5f, 2.0f); }, 4.5f},
    {"capsule along z",
     [](GameObject& go) {
         // The height counts the round ends, so 3 reaches 1.5 either way along z and the tip is at
         // 3.5. Adding the radius on top would give 3.0.
         go.AddComponent<CapsuleCollider>(Vector3(0, 0, 0), 0.5f, 3.0f, CapsuleCollider::Z);
     },
     3.5f},
    {"turned plane",
     [](GameObject& go) {
         // A plane faces local +Y, and this turn takes +Y to -Z, towards the ray's origin.
         go.transform().set_rotation(math::AngleAxis(-90.0f, {1, 0, 0})); // faces -Z
         go.AddComponent<PlaneCollider>();
     },
     5.0f},
};

} // namespace

TEST_F(PhysicsTest, RayReportsNearestColliderOfEachShape) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        // Every case shares the same ray, so the previous target has to be gone before the next
        // one is built.
        World::Reset();
        GameObject* target = Make("target", {0, 0, 5});
        c.build(*target);
        // Also on the ray but farther than every shape in the table, so it must never be the one
        // reported.
        Make("behind", {0, 0, 12})->AddComponent<BoxCollider>();

        RaycastHit hit;
        // The direction has length 3 on purpose: distances must come out in world units, not in
        // multiples of the direction. The plain box has to report 4, not 4 / 3.
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 3), hit));
        EXPECT_EQ(hit.collider, target->GetComponent<Collider>());
        EXPECT_EQ(hit.transform, &target->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(PhysicsTest, RaycastAllIsNearestFirstAndStopsAtMaxDistance) {
    // The far sphere is made before the near one, so handing hits back in creation order would
    // fail the order check below.
    GameObject* far = Make("far", {0, 0, 20});
    far->AddComponent<SphereCollider>();
    GameObject* near = Make("near", {0, 0, 10});
    near->AddComponent<SphereCollider>();
    Make("beyond", {0, 0, 40})->AddComponent<SphereCollider>();

    std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 30.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].transform, &near->transform());
    EXPECT_EQ(hits[1].transform, &far->transform());

    RaycastHit hit;
    // The near sphere's centre is at 10 and its surface lies past 9, so this limit ends just short
    // of it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a zero direction meets nothing";
}

TEST_F(PhysicsTest, LayerMasks) {
    GameObject* ignored = Make("ignored", {0, 0, 5});
    ignored->AddComponent<BoxCollider>();
    ignored->set_layer(Physics::kIgnoreRaycastLayer);
    GameObject* wall = Make("wall", {0, 0, 10});
    wall->AddComponent<BoxCollider>();
    wall->set_layer(8);

    struct Case {
        const char* name;
        // Bit n of the mask lets layer n through. The ignored box is on layer 2 and nearer than
        // the wall on layer 8, so it wins whenever bit 2 is set; bit 0 alone admits neither.
        int mask;
        const GameObject* expected;
    } cases[] = {
        {"default skips layer 2", Physics::kDefaultRaycastLayers, wall},
        {"all layers", Physics::kAllLayers, ignored},
        {"only layer 2", 1 << 2, ignored},
        {"neither layer", 1 << 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask);
        EXPECT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.transform, &c.expected->transform());
        }
    }

    // A layer set after the collider was made counts from the next query (a placed unit moves to layer 2).
    wall->set_layer(Physics::kIgnoreRaycastLayer);
    // Both boxes are on layer 2 now, so the default mask finds nothing.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, TriggersMeetRaysUnlessTold) {
    GameObject* trigger = Make("trigger", {0, 0, 5});
    trigger->AddComponent<SphereCollider>(Vector3(0, 0, 0), 1.0f, true);
    Make("wall", {0, 0, 10})->AddComponent<BoxCollider>();

    RaycastHit hit;
    // With no choice given in the call, the global setting decides, and SetUp has it on: the
    // trigger is met first.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform, &trigger->transform());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.transform->gameObject().name(), "wall");
    // The same plain call as the first one now skips the trigger, with only the global setting
    // changed.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform->gameObject().name(), "wall");
}

TEST_F(PhysicsTest, RayStartingInsideAColliderPassesThroughIt) {
    // A rocket looks ahead from inside its own collider.
    Make("rocket", {0, 0, 0})->AddComponent<SphereCollider>(Vector3(0, 0, 0), 0.5f);
    GameObject* wall = Make("wall", {0, 0, 0.9f});
    // The near face is at 0.9 - 0.1 = 0.8, inside the limit of 1. The rocket's own surface is
    // nearer, at 0.5, and would be reported if leaving a collider counted as a hit.
    wall->AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(2, 2, 0.2f));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1.0f));
    EXPECT_EQ(hit.transform, &wall->transform());
    EXPECT_NEAR(hit.distance, 0.8f, 1e-3f);
}

TEST_F(PhysicsTest, ColliderFollowsItsTransform) {
    GameObject* parent = Make("parent", {0, 0, 0});
    GameObject* box = Make("box", {0, 0, 5});
    box->transform().SetParent(&parent->transform());
    auto* collider = box->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    // Moved with no step in between: the query re-places it.
    box->transform().set_position({10, 0, 5});
    // The old place must be empty as well, or the box would be found in two places at once.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // A moved parent moves it too, and a scaled one grows it.
    parent->transform().set_position({0, 20, 0});
    parent->transform().set_localScale({2, 2, 2});
    Step();
    // The box keeps its local position (10, 0, 5), which the parent's scale and offset turn into
    // (20, 20, 10). Its half size grows from 0.5 to 1, so the near face is 9 away.
    ASSERT_TRUE(Physics::Raycast({20, 20, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(collider->bounds().size().x, 2.0f, 1e-4f);

    // Disabled colliders are not met; enabled again, they are.
    collider->set_enabled(false);
    // No step runs between switching the collider and casting, so the change has to count at once.
    EXPECT_FALSE(Physics::Raycast({20, 20, 0}, {0, 0, 1}, hit));
    collider->set_enabled(true);
    EXPECT_TRUE(Physics::Raycast({20, 20, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, BoundsOfTurnedAndScaledShapes) {
    GameObject* go = Make("thing", {1, 2, 3});
    go->transform().set_rotation(math::AngleAxis(90.0f, {0, 0, 1}));
    // Scale works along the local axes before the turn: the box measures 2 by 3 by 1 locally and 3
    // by 2 by 1 in the world.
    go->transform().set_localScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(1, 3, 1));
    auto* capsule = go->AddComponent<CapsuleCollider>(Vector3(0, 0, 0), 0.5f, 4.0f, CapsuleCollider::X);

    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1.5f, 1e-4f); // local y (3 long) turned onto x
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f); // local x, scaled by 2
    EXPECT_NEAR(b.extents.z, 0.5f, 1e-4f);
    Bounds c = capsule->bounds();
    EXPECT_NEAR(c.extents.y, 4.0f, 1e-4f); // height 4 along local x, scaled by 2, turned onto y
    // The radius ignores the scale along the capsule's own axis; the other two axes have scale 1,
    // so it stays 0.5.
    EXPECT_NEAR(c.extents.x, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, ARayAsPlacedMeetsAMovedColliderWhereTheLastQueryLeftIt) {
    GameObject* go = GameObject::Create("Wall");
    go->transform().set_position({0, 0, 5});
    go->AddComponent<SphereCollider>(Vector3(0, 0, 0), 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // Neither a step nor a placing query follows this move, so the sphere is still held at z = 5.
    go->transform().set_position({0, 0, 10});
    ASSERT_TRUE(Physics::RaycastAsPlaced({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "not placed again";
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    // The Raycast just before placed the sphere at z = 10, and the ray as placed now sees that
    // too.
    ASSERT_TRUE(Physics::RaycastAsPlaced({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

// With no trigger and no moving body in the world a fixed step only takes the static placements; a ray as
// placed still meets the collider where that step took it, and a trigger that appears later meets it where
// it stands, not where Bullet last had it.
TEST_F(PhysicsTest, StepsThatMeetNothingStillPlaceStaticsForLaterRaysAndTriggers) {
    GameObject* wall = Make("Wall", {0, 0, 5});
    wall->AddComponent<SphereCollider>(Vector3(0, 0, 0), 1.0f);
    Step();
    wall->transform().set_position({0, 0, 10});
    Step(2);
    // No step follows this move, so the ray must find the sphere centred at 10 and report 10 - 1 =
    // 9; a result of 14 would mean the ray had placed it again.
    wall->transform().set_position({0, 0, 15});
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastAsPlaced({0, 0, 0}, {0, 0, 1}, hit, 30.0f));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f) << "where the last step took it";

    wall->transform().set_position({20, 0, 0});
    Step();
    GameObject* sensor = Make("Sensor", {20, 0, 0.5f});
    // The centres are 0.5 apart and the radii add up to 1.5, so the two overlap from the start.
    // Three steps must still give a single entry.
    sensor->AddComponent<SphereCollider>(Vector3(0, 0, 0), 0.5f, true);
    auto* log = sensor->AddComponent<physics_test::TriggerLog>();
    Step(3);
    EXPECT_THAT(log->events, testing::ElementsAre("enter Wall"));
}
