/*
 * Steps a crowd of a thousand agents with heap allocations counted, to show that the buffers sized
 * in the first frames are reused afterwards.
 */
#include "NavigationTestSupport.h"

#include "engine/core/Workers.h"
#include "tests/engine/core/AllocationCounter.h"

using namespace engine;

// Two armies walking into each other and chasing, on one thread and on four: once the crowd is sized, a
// step (plans, grid, steering, corridor moves, write-back) allocates nothing.
TEST_F(NavigationTest, ASteadyCrowdStepAllocatesNothing) {
    for (int threads : {1, 4}) {
        World::Reset();
        NavigationSystem::Get().Clear();
        Workers::Get().SetThreads(threads);
        Ground(120);
        auto* wall = GameObject::Create("Wall");
        NavMeshObstacle::AddBox(*wall, {2, 3, 20}, {0, 1.5f, 0});
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 1000; ++i) {
            float side = (i % 2) ? 1.0f : -1.0f;
            int k = i / 2;
            agents.push_back(Agent({side * (10.0f + 1.5f * static_cast<float>(k % 10)), 0,
                                    1.5f * static_cast<float>(k / 10) - 37.0f}));
        }
        ASSERT_TRUE(NavMesh::Bake());
        auto frame = [&](int f) {
            for (size_t i = 0; i < agents.size(); ++i) {
                NavMeshAgent* a = agents[i];
                // i ^ 1 pairs 0 with 1, 2 with 3 and so on, which are always on opposite sides.
                // Every third agent chases its foe each frame; the others head for the mirrored x
                // every 120 frames.
                NavMeshAgent* foe = agents[i ^ 1];
                if (i % 3 == 0)
                    a->SetDestination(foe->transform().position());
                else if (f % 120 == 0)
                    a->SetDestination({-a->transform().position().x, 0, a->transform().position().z});
            }
            World::Get().Frame(1.0f / 60.0f);
        };
        // These frames let the buffers grow to their working size before counting starts. The
        // counted range still takes in the new destinations at frames 120 and 240.
        for (int f = 0; f < 60; ++f)
            frame(f);
        allocation_counter::allocations = 0;
        allocation_counter::counting = true;
        for (int f = 60; f < 360; ++f)
            frame(f);
        allocation_counter::counting = false;
        EXPECT_EQ(allocation_counter::allocations.load(), 0u) << threads << " threads";
        // Agents start at least 10 from the middle in x, so being within 9 shows real movement.
        int moved = 0;
        for (NavMeshAgent* a : agents)
            moved += std::fabs(a->transform().position().x) < 9.0f;
        EXPECT_GT(moved, 100) << "the armies never met";
    }
    Workers::Get().SetThreads(1);
}
