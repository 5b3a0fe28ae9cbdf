#include "NavigationTestSupport.h"

#include <cstring>

#include "engine/core/Workers.h"

using namespace engine;

namespace {

struct RanksResult {
    std::vector<Vector3> state; // position and velocity an agent
    std::vector<float> remaining;
    uint64_t pathRequests, targetAdjustments;
};

// Each agent from its own range of a parallel phase, as the units' Update calls them.
template <class F> void EachAgent(std::vector<NavMeshAgent*>& agents, F&& fn) {
    Workers::Get().ParallelFor(agents.size(), 1, [&](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i)
            fn(i, *agents[i]);
    });
}

// Two ranks crossing through each other and past a wall, some chasing, some stopped halfway: every
// phase of the step (plans, steering, avoidance, collisions, corridor moves) has work. Destinations,
// stops and path resets come from worker threads; some agents are moved from outside, and some stand under
// a parent that moves.
RanksResult CrossingRanks(int threads) {
    Workers::Get().SetThreads(threads);
    World::Reset();
    NavigationSystem::Get().Clear();
    auto* ground = GameObject::Create("Ground");
    NavMeshGround::AddPlane(*ground, {80, 80});
    auto* wall = GameObject::Create("Wall");
    NavMeshObstacle::AddBox(*wall, {2, 3, 12}, {0, 1.5f, 0});
    NavMesh::Bake();
    auto* squad = GameObject::Create("Squad");
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 600; ++i) {
        float side = (i % 2) ? 1.0f : -1.0f;
        int k = i / 2;
        auto* go = GameObject::Create("Unit", i % 50 == 7 ? &squad->transform() : nullptr);
        go->transform().set_position({side * (8.0f + 1.2f * static_cast<float>(k % 10)), 0,
                                      1.2f * static_cast<float>(k / 10) - 18.0f});
        NavMeshAgent* a = go->AddComponent<NavMeshAgent>();
        a->set_radius(0.4f + 0.1f * static_cast<float>(i % 3));
        a->set_speed(3.0f + static_cast<float>(i % 5) * 0.5f);
        a->set_stoppingDistance(static_cast<float>(i % 4) * 0.5f);
        agents.push_back(a);
    }
    NavigationSystem::Get().ResetStats();
    EachAgent(agents, [](size_t, NavMeshAgent& a) {
        Vector3 p = a.transform().position();
        a.SetDestination({-p.x, 0, p.z});
    });
    for (int frame = 0; frame < 240; ++frame) {
        EachAgent(agents, [&](size_t i, NavMeshAgent& a) {
            if (frame == 90 && i % 7 == 0) a.Stop();
            if (frame == 150 && i % 14 == 0) a.Resume();
            if (frame == 120 && i % 13 == 5) a.ResetPath();
            if (i % 11 == 3) a.SetDestination(agents[i - 3]->transform().position());
        });
        if (frame == 60) {
            for (size_t i = 0; i < agents.size(); i += 17)
                agents[i]->transform().Translate({0, 0, 1.5f}, Space::World);
            squad->transform().set_position({0, 0, 0.5f});
        }
        World::Get().Frame(1.0f / 60);
    }
    RanksResult out;
    out.remaining.resize(agents.size());
    EachAgent(agents, [&](size_t i, NavMeshAgent& a) { out.remaining[i] = a.remainingDistance(); });
    for (NavMeshAgent* a : agents) {
        out.state.push_back(a->transform().position());
        out.state.push_back(a->velocity());
    }
    out.pathRequests = NavigationSystem::Get().stats().pathRequests;
    out.targetAdjustments = NavigationSystem::Get().stats().targetAdjustments;
    Workers::Get().SetThreads(1);
    return out;
}

} // namespace

TEST_F(NavigationTest, TheCrowdStepAndDestinationsFromWorkersAreTheSameOnOneTwoAndEightThreads) {
    const RanksResult one = CrossingRanks(1);
    for (int threads : {2, 8}) {
        const RanksResult many = CrossingRanks(threads);
        ASSERT_EQ(many.state.size(), one.state.size());
        for (size_t i = 0; i < one.state.size(); ++i)
            ASSERT_EQ(std::memcmp(&one.state[i], &many.state[i], sizeof(Vector3)), 0)
                << (i % 2 ? "velocity" : "position") << " of agent " << i / 2 << " on " << threads
                << " threads";
        ASSERT_EQ(
            std::memcmp(one.remaining.data(), many.remaining.data(), one.remaining.size() * sizeof(float)), 0)
            << threads << " threads";
        EXPECT_EQ(many.pathRequests, one.pathRequests) << threads << " threads";
        EXPECT_EQ(many.targetAdjustments, one.targetAdjustments) << threads << " threads";
    }
    // The ranks did move and cross the middle, and chasers both re-planned and followed their targets:
    // the comparison is not of agents standing still.
    int crossed = 0;
    for (size_t i = 0; i < one.state.size(); i += 2)
        crossed += (one.state[i].x > 0) != ((i / 2) % 2 == 1);
    EXPECT_GT(crossed, 30);
    EXPECT_GT(one.pathRequests, 600u);
    EXPECT_GT(one.targetAdjustments, 1000u);
}

TEST_F(NavigationTest, AgentsOnTheSameSpotPartAndAStandingCrowdHoldsStill) {
    Ground();
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* a = Agent({0, 0, 0});
    NavMeshAgent* b = Agent({0, 0, 0});
    Run(1.0f);
    EXPECT_NEAR(Horizontal(Pos(a), Pos(b)), 1.0f, 0.1f);

    // A packed block with nowhere to go settles and then stays exactly where it is.
    std::vector<NavMeshAgent*> block;
    for (int i = 0; i < 25; ++i)
        block.push_back(
            Agent({10.0f + 0.5f * static_cast<float>(i % 5), 0, 0.5f * static_cast<float>(i / 5)}));
    Run(3.0f);
    std::vector<Vector3> settled;
    for (NavMeshAgent* x : block)
        settled.push_back(Pos(x));
    Run(1.0f);
    for (size_t i = 0; i < block.size(); ++i) {
        EXPECT_LT(math::Distance(Pos(block[i]), settled[i]), 0.01f) << i;
        EXPECT_EQ(block[i]->velocity(), Vector3(0, 0, 0)) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(Horizontal(Pos(block[i]), Pos(block[j])), 0.8f) << i << " and " << j;
    }
}
