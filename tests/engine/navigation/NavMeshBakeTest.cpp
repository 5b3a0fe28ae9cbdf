/*
 * Bakes meshes from ground and obstacle markers and probes them with point samples and path
 * queries. The first tests call Bake themselves and check the resulting shape; the last two leave
 * the baking to scene loads and world frames, and read the bake counters to tell a new mesh from a
 * kept one. Markers must be in place before a bake to appear in it. Registered scenes are shared
 * state, so the tests that add them clear them at the end.
 */
#include "NavigationTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

// Adds up the straight pieces between corners. A path with no corner or only one has length 0, and
// starting at 1 keeps the index from wrapping below zero.
float Length(const NavMeshPath& p) {
    float d = 0;
    for (size_t i = 1; i < p.corners.size(); ++i)
        d += math::Distance(p.corners[i - 1], p.corners[i]);
    return d;
}

} // namespace

TEST_F(NavigationTest, PathGoesAroundACarvedWall) {
    Ground();
    auto* wall = GameObject::Create("Wall");
    NavMeshObstacle::AddBox(*wall, {2, 3, 30}, {0, 1.5f, 0});
    ASSERT_TRUE(NavMesh::Bake());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_TRUE(path.complete);
    // Start, end and at least one turn; two corners would be a straight line through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    // Around either end of the wall: at least 2 × sqrt(10² + 15²).
    EXPECT_GT(Length(path), 2 * std::sqrt(100.0f + 225.0f) - 0.5f);
    // Corners must keep the agent radius away from the wall: 1 + 0.5 across and 15 + 0.5 along,
    // with 0.1 allowed for rounding.
    for (const Vector3& c : path.corners)
        EXPECT_FALSE(std::fabs(c.x) < 1.4f && std::fabs(c.z) < 15.4f) << c.x << ", " << c.z;
}

TEST_F(NavigationTest, ObstacleShapesAreCarvedWithTheAgentRadius) {
    const struct {
        const char* name;
        bool cylinder;
        float yaw;
    } cases[] = {{"box", false, 0}, {"turned box", false, 45}, {"cylinder", true, 0}};
    for (const auto& c : cases) {
        World::Reset();
        Ground();
        auto* go = GameObject::Create("Obstacle");
        go->transform().set_position({5, 0, 5});
        go->transform().set_eulerAngles({0, c.yaw, 0});
        if (c.cylinder)
            NavMeshObstacle::AddCylinder(*go, 2, 2, {0, 1, 0});
        else
            NavMeshObstacle::AddBox(*go, {4, 2, 4}, {0, 1, 0});
        ASSERT_TRUE(NavMesh::Bake()) << c.name;
        NavMeshHit hit;
        // Every shape reaches at least 2 from its centre, so a search within 1 finds no mesh,
        // while the search within 4 below gets past the edge.
        EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 1.0f)) << c.name;
        // 2 from the centre is the obstacle's edge; the agent radius (0.5, less some voxel rounding) keeps
        // the mesh further off.
        ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 4.0f)) << c.name;
        EXPECT_GT(math::Distance(hit.position, {5, 0, 5}), 2.3f) << c.name;
        EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, hit, 0.5f)) << c.name;
    }
}

TEST_F(NavigationTest, GroundShapesFollowTheirTransform) {
    auto* box = GameObject::Create("Box ground");
    box->transform().set_position({100, 0, 0});
    NavMeshGround::AddBox(*box, {20, 2, 20}); // walkable top at y = 1
    auto* tri = GameObject::Create("Triangle ground");
    tri->transform().set_position({-100, 3, 0});
    // Wound clockwise from above: still walkable.
    tri->AddComponent<NavMeshGround>()->SetTriangles({{-10, 0, -10}, {10, 0, -10}, {0, 0, 10}}, {0, 1, 2});
    auto* turned = GameObject::Create("Turned ground");
    turned->transform().set_position({0, 0, 100});
    turned->transform().set_eulerAngles({0, 45, 0});
    NavMeshGround::AddPlane(*turned, {20, 20});
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshHit hit;
    // Turned by 45 degrees, the square's corners lie 10 * sqrt(2), about 14.1, from its centre
    // along the axes, so 13 is still on it. The point (9, 9) from the centre is 12.7 out towards
    // an edge that is now only 10 away.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 113}, hit, 0.1f));  // along a diagonal
    EXPECT_FALSE(NavMesh::SamplePosition({9, 0, 109}, hit, 0.1f)); // a corner it had before turning
    ASSERT_TRUE(NavMesh::SamplePosition({100, 5, 0}, hit, 5.0f));
    EXPECT_NEAR(hit.position.y, 1.0f, 0.01f);
    ASSERT_TRUE(NavMesh::SamplePosition({-100, 5, 0}, hit, 5.0f));
    EXPECT_NEAR(hit.position.y, 3.0f, 0.2f);
    // The origin is far from all three pieces, so a hit here would mean that a shape was baked
    // without its transform.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5.0f));
}

TEST_F(NavigationTest, NoGroundBakesNothingAndSaysNothing) {
    LogCapture log;
    // A scene without ground is a normal case: the bake reports false but logs nothing, and path
    // queries simply fail.
    EXPECT_FALSE(NavMesh::Bake());
    EXPECT_FALSE(NavMesh::IsBaked());
    EXPECT_TRUE(log.Lines().empty());
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, path));
}

TEST_F(NavigationTest, SceneLoadBakesAndMarkerChangesRebakeOnceTheyAreStill) {
    SceneManager::Register("NavScene", [] { Ground(); });
    SceneManager::LoadScene("NavScene");
    World::Get().Frame(1.0f / 60);
    ASSERT_TRUE(NavMesh::IsBaked());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));
    const uint64_t bakes = Stats().bakes;

    auto* rock = GameObject::Create("Rock");
    NavMeshObstacle::AddCylinder(*rock, 3, 2);
    World::Get().Frame(1.0f / 60);
    EXPECT_EQ(Stats().bakes, bakes); // it may still be moving
    World::Get().Frame(1.0f / 60);
    EXPECT_EQ(Stats().bakes, bakes + 1);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));

    rock->transform().set_position({20, 0, 20}); // a moved obstacle is carved where it now stands
    // Two frames: one to notice the move and one to see that the rock has come to rest.
    Run(2.0f / 60);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 20}, hit, 0.5f));
    EXPECT_EQ(Stats().bakes, bakes + 2);

    // One that keeps moving re-bakes only every half second.
    for (int i = 0; i < 60; ++i) {
        // Sixty frames last one second, so at half a second apart no more than two bakes can be
        // added to the two already counted.
        rock->transform().set_position({20, 0, 20.0f - 0.1f * i});
        World::Get().Frame(1.0f / 60);
    }
    EXPECT_LE(Stats().bakes, bakes + 4);
    Run(2.0f / 60);
    // The last position set was 20 - 0.1 * 59 = 14.1, and the mesh must catch up with it once the
    // rock is still.
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 14.1f}, hit, 0.5f));
    SceneManager::Clear();
}

TEST_F(NavigationTest, ASceneLoadedAgainKeepsItsMeshAndAnyChangeBakesAnew) {
    SceneManager::Register("NavScene", [] { Ground(); });
    SceneManager::Register("RockScene", [] {
        Ground();
        NavMeshObstacle::AddCylinder(*GameObject::Create("Rock"), 3, 2);
    });
    NavMeshHit hit;
    struct Step {
        const char* scene;
        float agentRadius;
        // Only the latest mesh can be reused: the fourth step loads NavScene again but bakes,
        // because RockScene came in between.
        bool rebaked, walkableAtOrigin;
    } steps[] = {
        {"NavScene", 0.5f, true, true},   {"NavScene", 0.5f, false, true}, // the same again: kept
        {"RockScene", 0.5f, true, false}, {"NavScene", 0.5f, true, true},
        {"NavScene", 0.8f, true, true}, // other settings
    };
    for (const Step& step : steps) {
        // The agent radius shapes the mesh, so a changed value must force a bake even when the
        // scene is the same.
        NavigationSystem::Get().buildSettings().agentRadius = step.agentRadius;
        const NavigationStats before = Stats();
        SceneManager::LoadScene(step.scene);
        World::Get().Frame(1.0f / 60);
        ASSERT_TRUE(NavMesh::IsBaked()) << step.scene;
        // Each load raises exactly one of the two counters, bakes or reusedBakes.
        EXPECT_EQ(Stats().bakes, before.bakes + (step.rebaked ? 1 : 0))
            << step.scene << " " << step.agentRadius;
        EXPECT_EQ(Stats().reusedBakes, before.reusedBakes + (step.rebaked ? 0 : 1)) << step.scene;
        EXPECT_EQ(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f), step.walkableAtOrigin) << step.scene;
    }
    SceneManager::Clear();
}
