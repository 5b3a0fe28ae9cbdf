#include "NavigationTestSupport.h"

#include <cstring>

#include "engine/core/Workers.h"

using namespace engine;

namespace {

// Two ranks crossing through each other and past a wall, some chasing, some stopped halfway: every
// phase of the step (plans, steering, avoidance, collisions, corridor moves) has work.
std::vector<Vector3> CrossingRanks(int threads) {
    Workers::Get().SetThreads(threads);
    World::Reset();
    NavigationSystem::Get().Clear();
    auto* ground = GameObject::Create("Ground");
    NavMeshGround::AddPlane(*ground, {80, 80});
    auto* wall = GameObject::Create("Wall");
    NavMeshObstacle::AddBox(*wall, {2, 3, 12}, {0, 1.5f, 0});
    NavMesh::Bake();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 600; ++i) {
        float side = (i % 2) ? 1.0f : -1.0f;
        int k = i / 2;
        auto* go = GameObject::Create("Unit");
        go->transform().set_position({side * (8.0f + 1.2f * static_cast<float>(k % 10)), 0,
                                      1.2f * static_cast<float>(k / 10) - 18.0f});
        NavMeshAgent* a = go->AddComponent<NavMeshAgent>();
        a->set_radius(0.4f + 0.1f * static_cast<float>(i % 3));
        a->set_speed(3.0f + static_cast<float>(i % 5) * 0.5f);
        a->set_stoppingDistance(static_cast<float>(i % 4) * 0.5f);
        agents.push_back(a);
    }
    for (NavMeshAgent* a : agents) {
        Vector3 p = a->transform().position();
        a->SetDestination({-p.x, 0, p.z});
    }
    for (int frame = 0; frame < 240; ++frame) {
        if (frame == 90)
            for (size_t i = 0; i < agents.size(); i += 7)
                agents[i]->Stop();
        for (size_t i = 3; i < agents.size(); i += 11)
            agents[i]->SetDestination(agents[i - 3]->transform().position());
        World::Get().Frame(1.0f / 60);
    }
    std::vector<Vector3> out;
    for (NavMeshAgent* a : agents) {
        out.push_back(a->transform().position());
        out.push_back(a->velocity());
    }
    Workers::Get().SetThreads(1);
    return out;
}

} // namespace

TEST_F(NavigationTest, TheCrowdStepIsTheSameOnOneTwoAndEightThreads) {
    const std::vector<Vector3> one = CrossingRanks(1);
    for (int threads : {2, 8}) {
        const std::vector<Vector3> many = CrossingRanks(threads);
        ASSERT_EQ(many.size(), one.size());
        for (size_t i = 0; i < one.size(); ++i)
            ASSERT_EQ(std::memcmp(&one[i], &many[i], sizeof(Vector3)), 0)
                << (i % 2 ? "velocity" : "position") << " of agent " << i / 2 << " on " << threads
                << " threads";
    }
    // The ranks did move and cross the middle: the comparison is not of agents standing still.
    int crossed = 0;
    for (size_t i = 0; i < one.size(); i += 2)
        crossed += (one[i].x > 0) != ((i / 2) % 2 == 1);
    EXPECT_GT(crossed, 30);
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
