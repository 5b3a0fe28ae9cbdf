/*
 * Runs agents on freshly baked meshes and checks how they walk, stop, push apart, warp and follow
 * targets. Most tests lay the ground, bake, create agents, give them destinations and then let
 * simulated time pass with Run or single world frames. Positions and remaining distances show what
 * the agents did, while the navigation statistics show how it was done, above all how often a path
 * was planned anew. The world and the navigation system are shared, so a test that tries several
 * cases resets the world between them.
 */
#include "NavigationTestSupport.h"

#include "engine/core/Log.h"

using namespace engine;

TEST_F(NavigationTest, AgentWalksAroundAWallAndStopsWithinStoppingDistance) {
    Ground();
    auto* wall = GameObject::Create("Wall");
    // The wall covers z from -15 to 15, so the straight line from start to goal is blocked.
    NavMeshObstacle::AddBox(*wall, {2, 3, 30}, {0, 1.5f, 0});
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* a = Agent({-10, 0, 0});
    a->set_stoppingDistance(2.0f);
    a->set_speed(6.0f);
    const Vector3 goal{10, 0, 0};
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_EQ(a->destination(), goal);

    float last = INFINITY;
    // These four seconds cover at most 24 units at speed 6, and the way around the wall is over
    // 36, so the agent is still walking at each check and the remaining distance must keep
    // falling.
    for (int i = 0; i < 8; ++i) {
        Run(0.5f);
        ASSERT_FALSE(a->pathPending());
        float now = a->remainingDistance();
        EXPECT_LT(now, last) << "at half-second " << i;
        last = now;
        EXPECT_FALSE(std::fabs(Pos(a).x) < 1.0f && std::fabs(Pos(a).z) < 15.0f) << "walked through the wall";
    }
    Run(6.0f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_LE(a->remainingDistance(), 2.0f);
    EXPECT_GT(a->remainingDistance(), 1.5f); // it halts at the stopping distance, not at the goal
    EXPECT_LE(math::Distance(Pos(a), goal), 2.1f);
    EXPECT_EQ(a->velocity(), Vector3(0, 0, 0)); // exactly: callers test rest that way

    // Without a stopping distance it walks to the point itself and reads 0 there.
    a->set_stoppingDistance(0.0f);
    // No new SetDestination is needed: the path was kept while the agent stood, and the shorter
    // stopping distance sets it walking again.
    Run(3.0f);
    EXPECT_LT(Horizontal(Pos(a), goal), 0.1f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavigationTest, AgentFacesItsDirectionOfTravel) {
    Ground();
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* a = Agent({0, 0, 0});
    a->set_angularSpeed(720.0f);
    a->SetDestination({20, 0, 0});
    Run(1.0f);
    Vector3 f = a->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 0.05f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);

    NavMeshAgent* b = Agent({0, 0, 10});
    // The agent still travels along x, but its transform keeps the initial forward direction, +z.
    b->set_updateRotation(false);
    b->SetDestination({20, 0, 10});
    Run(1.0f);
    EXPECT_NEAR(b->transform().forward().z, 1.0f, 1e-4f);
}

TEST_F(NavigationTest, StopHaltsAndResumeWalksOn) {
    Ground();
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* a = Agent({-20, 0, 0});
    a->SetDestination({20, 0, 0});
    Run(1.0f);
    a->Stop();
    EXPECT_TRUE(a->isStopped());
    Run(1.0f); // brakes
    // Taken only after the braking second, since Stop slows the agent down and does not freeze it
    // on the spot.
    Vector3 held = Pos(a);
    Run(1.0f);
    EXPECT_EQ(Pos(a), held);
    EXPECT_EQ(a->velocity(), Vector3(0, 0, 0));
    EXPECT_TRUE(a->hasPath());
    uint64_t requests = Stats().pathRequests;

    // Stops are not counted, and a second Resume changes nothing.
    a->Resume();
    a->Resume();
    EXPECT_FALSE(a->isStopped());
    Run(15.0f);
    EXPECT_LT(Horizontal(Pos(a), {20, 0, 0}), 0.1f);
    EXPECT_EQ(Stats().pathRequests, requests); // stop and resume keep the path

    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    // The distance also reads 0 without a path, so 0 alone does not prove arrival; check hasPath
    // as well.
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavigationTest, InactiveAgentCallsDoNothingAndLogOnce) {
    Ground();
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* a = Agent({0, 0, 0});
    a->SetDestination({10, 0, 0});
    a->Stop();
    a->set_enabled(false);
    // This agent is enabled but could not be placed, while the other is placed but disabled. Both
    // must answer in the same way.
    NavMeshAgent* off = Agent({500, 0, 500}, "Lost"); // nowhere near the mesh

    LogCapture log;
    for (NavMeshAgent* x : {a, off}) {
        EXPECT_FALSE(x->isOnNavMesh());
        EXPECT_FALSE(x->SetDestination({5, 0, 5}));
        x->Stop();
        x->Resume();
        x->ResetPath();
        // The first agent was stopped before it was disabled, yet an agent outside the crowd
        // reports neither that stop nor its old path.
        EXPECT_FALSE(x->isStopped());
        EXPECT_EQ(x->remainingDistance(), 0.0f);
        EXPECT_FALSE(x->hasPath());
        EXPECT_FALSE(x->pathPending());
        EXPECT_EQ(x->velocity(), Vector3(0, 0, 0));
        x->set_stoppingDistance(3.0f); // settings stay writable
        EXPECT_EQ(x->stoppingDistance(), 3.0f);
    }
    Run(0.5f);
    EXPECT_EQ(Pos(a), Vector3(0, 0, 0));
    // Both agents make several refused calls, but only two lines are logged in all, so a unit that
    // calls every frame cannot flood the log.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains(
        "SetDestination can only be called on an active agent that has been placed on a NavMesh."));

    // Enabled again it starts afresh: no path, not stopped.
    a->set_enabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->isStopped());
    EXPECT_TRUE(a->SetDestination({10, 0, 0}));
    Run(4.0f);
    // The stopping distance of 3 set while the agent was disabled now applies: 10 - 3 = 7.
    EXPECT_NEAR(Pos(a).x, 7.0f, 0.1f);
    EXPECT_EQ(a->ToString(), "Unit (NavMeshAgent)");
}

TEST_F(NavigationTest, AgentsPushApartByTheirScaledRadii) {
    const struct {
        // The expected gap is the sum of both scaled radii, 2 * radius * scale, for example 2 *
        // 1.0 * 1.7 = 3.4.
        float radius, scale, expected;
    } cases[] = {{0.5f, 1.0f, 1.0f}, {0.5f, 2.0f, 2.0f}, {1.0f, 1.0f, 2.0f}, {1.0f, 1.7f, 3.4f}};
    for (const auto& c : cases) {
        World::Reset();
        Ground();
        ASSERT_TRUE(NavMesh::Bake());
        NavMeshAgent* a = Agent({0, 0, 0});
        NavMeshAgent* b = Agent({0.2f, 0, 0});
        // The agents join the crowd with their first sizes here, so the changes below have to
        // reach agents that are already being simulated.
        Run(0.1f);
        for (NavMeshAgent* x : {a, b}) {
            x->transform().set_localScale(Vector3(c.scale));
            x->set_radius(c.radius);
        }
        Run(2.0f);
        EXPECT_NEAR(Horizontal(Pos(a), Pos(b)), c.expected, 0.1f) << c.radius << " x " << c.scale;
    }
}

TEST_F(NavigationTest, MovingTheTransformWarpsTheAgent) {
    Ground();
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* a = Agent({-20, 0, 0});
    a->SetDestination({20, 0, 0});
    Run(0.5f);
    // Nothing tells the agent about this write; the next step has to notice that the transform is
    // not where it left it.
    a->transform().set_position({15, 0, 10});
    Run(0.05f);
    EXPECT_LT(Horizontal(Pos(a), {15, 0, 10}), 0.5f);
    Run(5.0f);
    EXPECT_LT(Horizontal(Pos(a), {20, 0, 0}), 0.1f); // the destination survives the move

    // Turning it from outside is not a move: no warp, no re-plan.
    uint64_t requests = Stats().pathRequests;
    a->transform().LookAt(Vector3(0, 0, 0));
    Run(0.1f);
    EXPECT_EQ(Stats().pathRequests, requests);

    EXPECT_TRUE(a->Warp({-5, 3, -5}));
    // The full 3D distance shows that the height of 3 was dropped to the ground as well.
    EXPECT_LT(math::Distance(Pos(a), {-5, 0, -5}), 0.3f);
    EXPECT_FALSE(a->Warp({300, 0, 300}));
}

TEST_F(NavigationTest, ChasingAMovingTargetReplansRarely) {
    Ground(120);
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* a = Agent({-40, 0, 0});
    a->set_stoppingDistance(2.5f);
    auto* target = GameObject::Create("Target");
    target->transform().set_position({30, 0, 0});
    a->SetDestination(target->transform().position());
    const int frames = 1500;
    for (int i = 0; i < frames; ++i) {
        Vector3 p = target->transform().position();
        target->transform().set_position(p + Vector3(-0.01f, 0, 0.02f)); // drifts 0.6 units/s
        a->SetDestination(target->transform().position());
        World::Get().Frame(1.0f / 60);
    }
    EXPECT_LE(math::Distance(Pos(a), target->transform().position()), 2.5f + 0.2f);
    // At most 30 path requests for some 1500 calls. The rest must be served by adjusting the
    // existing path, which targetAdjustments counts.
    EXPECT_LE(Stats().pathRequests, uint64_t(frames / 50)) << "re-planned too often";
    EXPECT_GT(Stats().targetAdjustments, 100u);

    // A target that jumps is re-planned at once.
    uint64_t before = Stats().pathRequests;
    target->transform().set_position({-30, 0, 20});
    a->SetDestination(target->transform().position());
    // The request is counted inside SetDestination itself, before any frame has run.
    EXPECT_EQ(Stats().pathRequests, before + 1);
    Run(15.0f);
    EXPECT_LE(math::Distance(Pos(a), target->transform().position()), 2.5f + 0.2f);
}

TEST_F(NavigationTest, AgentsSpawnedLaterJoinAndTheCrowdGrows) {
    // Set before the bake, which creates the crowd with this capacity; agents beyond four force it
    // to grow.
    NavigationSystem::Get().crowdSettings().initialCapacity = 4;
    Ground();
    std::vector<NavMeshAgent*> agents;
    agents.push_back(Agent({-20, 0, -20})); // before the bake: placed by it
    ASSERT_TRUE(NavMesh::Bake());
    EXPECT_EQ(Stats().crowdCapacity, 4);
    agents[0]->SetDestination({20, 0, -20});
    for (int i = 1; i < 12; ++i) {
        Run(0.1f);
        // Each agent gets its own lane, 2 apart in z, so none is pushed off its goal by a
        // neighbour when it arrives.
        NavMeshAgent* a = Agent({-20, 0, -10.0f + 2.0f * i});
        ASSERT_TRUE(a->isOnNavMesh()) << i;
        ASSERT_TRUE(a->SetDestination({20, 0, -10.0f + 2.0f * i})) << i;
        agents.push_back(a);
    }
    EXPECT_GE(Stats().crowdCapacity, 12);
    NavMeshAgent* dropped = Agent({0, 2.5f, 30}); // spawned above the ground: placed on it
    EXPECT_TRUE(dropped->isOnNavMesh());
    Run(0.05f);
    EXPECT_NEAR(Pos(dropped).y, 0.0f, 0.01f);
    Run(20.0f);
    for (size_t i = 0; i < agents.size(); ++i)
        EXPECT_LT(Horizontal(Pos(agents[i]), agents[i]->destination()), 0.3f) << i;

    // A destroyed agent leaves the crowd; the others carry on.
    Destroy(&agents[3]->gameObject());
    agents[0]->SetDestination({-20, 0, -20});
    Run(12.0f);
    EXPECT_LT(Horizontal(Pos(agents[0]), {-20, 0, -20}), 0.3f);
    // Twelve from the list plus the dropped one, less the one destroyed.
    EXPECT_EQ(NavigationSystem::Get().agentCount(), 12u);
}

TEST_F(NavigationTest, ATargetThatSlipsBehindAWallIsFollowedAroundIt) {
    Ground();
    auto* wall = GameObject::Create("Wall");
    NavMeshObstacle::AddBox(*wall, {40, 3, 1}, {0, 1.5f, 0}); // open at both ends
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* a = Agent({0, 0, -25});
    a->set_stoppingDistance(1.0f);
    Vector3 target{18, 0, -2};
    for (int i = 0; i < 60; ++i) {
        a->SetDestination(target);
        World::Get().Frame(1.0f / 60);
    }
    target = {18, 0, 2.5f}; // a small step for a far agent, but through the wall
    for (int i = 0; i < 900; ++i) {
        a->SetDestination(target);
        World::Get().Frame(1.0f / 60);
    }
    // Merely moving the end of the old path would leave the agent on the near side, at negative z.
    // Getting past 1 takes a new path around an end of the wall.
    EXPECT_GT(Pos(a).z, 1.0f);
    EXPECT_LE(math::Distance(Pos(a), target), 1.1f);
}
