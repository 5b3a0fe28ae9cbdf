// Crowd cost per agent and step: two ranks of agents walking towards and through each other.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

using engine::NavMeshAgent;
using engine::Vector3;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kFront = 20.0f; // each rank starts this far from the middle

struct Battlefield {
    std::vector<NavMeshAgent*> agents;
    std::vector<float> side; // -1 or +1: where the agent started
};

// Two ranks of n/2, ten files deep and 1.5 units apart, facing each other across the middle. The ranks
// grow in width with n, so every size sees the same crowding and the per-agent cost shows the scaling.
Battlefield Build(int n) {
    engine::World::Reset();
    engine::InstallNavigation();
    engine::Log::SetQuiet(true);
    auto* ground = engine::GameObject::Create("Ground");
    engine::NavMeshGround::AddPlane(*ground, {240, 240});
    engine::NavMesh::Bake();
    Battlefield b;
    const float spacing = 1.5f;
    const int depth = 10;
    const int width = (n / 2 + depth - 1) / depth;
    for (int i = 0; i < n; ++i) {
        float side = (i % 2) ? 1.0f : -1.0f;
        int k = i / 2;
        float x = side * (kFront + spacing * static_cast<float>(k % depth));
        float z = spacing * (static_cast<float>(k / depth) - 0.5f * static_cast<float>(width)) +
                  (side > 0 ? 0.5f : 0.0f);
        auto* go = engine::GameObject::Create("Unit");
        go->transform().set_position({x, 0, z});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->set_radius(0.5f);
        b.agents.push_back(a);
        b.side.push_back(side);
    }
    engine::World::Get().Frame(kStep);
    return b;
}

void Report(benchmark::State& state, int n, uint64_t requestsBefore) {
    const double steps = static_cast<double>(state.iterations());
    state.counters["agent_step"] =
        benchmark::Counter(steps * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    double requests =
        static_cast<double>(engine::NavigationSystem::Get().stats().pathRequests - requestsBefore);
    state.counters["plans_per_agent_s"] = requests / (n * steps * kStep);
}

// Fixed destinations on the far side; an agent that gets there turns back, so the ranks keep crossing.
// "arrived" is the share of agents that reached the far side at least once: a jammed crowd shows there.
void BM_CrowdCrossing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Battlefield b = Build(n);
    for (size_t i = 0; i < b.agents.size(); ++i) {
        Vector3 p = b.agents[i]->transform().position();
        b.agents[i]->SetDestination({-2.0f * p.x, 0, p.z});
    }
    std::vector<char> arrived(b.agents.size(), 0);
    uint64_t before = engine::NavigationSystem::Get().stats().pathRequests;
    for (auto _ : state) {
        for (size_t i = 0; i < b.agents.size(); ++i) {
            NavMeshAgent* a = b.agents[i];
            Vector3 p = a->transform().position();
            Vector3 d = a->destination();
            if (std::fabs(p.x - d.x) < 1.5f) {
                a->SetDestination({-d.x, 0, d.z});
                arrived[i] = 1;
            }
        }
        engine::World::Get().Frame(kStep);
    }
    Report(state, n, before);
    int count = 0;
    for (char c : arrived)
        count += c;
    state.counters["arrived"] = static_cast<double>(count) / n;
    engine::World::Reset();
}

// Each agent chases an opponent and sets its destination to the opponent's position every frame, as units
// do; they meet in the middle and stand at their stopping distance. The second argument is the number of
// worker threads (default one).
void BM_CrowdChase(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Workers::Get().SetThreads(state.range(1) > 0 ? static_cast<int>(state.range(1)) : 1);
    Battlefield b = Build(n);
    std::vector<engine::Transform*> target(b.agents.size());
    for (size_t i = 0; i < b.agents.size(); ++i) {
        size_t partner = (i % 2) ? i - 1 : std::min(i + 1, b.agents.size() - 1);
        target[i] = &b.agents[partner]->transform();
        b.agents[i]->set_stoppingDistance(2.0f);
    }
    uint64_t before = engine::NavigationSystem::Get().stats().pathRequests;
    for (auto _ : state) {
        for (size_t i = 0; i < b.agents.size(); ++i)
            b.agents[i]->SetDestination(target[i]->position());
        engine::World::Get().Frame(kStep);
    }
    Report(state, n, before);
    engine::World::Reset();
    engine::Workers::Get().SetThreads(1);
}

} // namespace

// 40 simulated seconds: the ranks meet after about 5 s, walk through each other and arrive.
BENCHMARK(BM_CrowdCrossing)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(2400)
    ->Unit(benchmark::kMillisecond);
// 20 simulated seconds: the approach, the meeting and the standing fight; the larger sizes also on 2 and
// 8 workers, whose agent_step against the one-worker row of the same size is the speedup.
BENCHMARK(BM_CrowdChase)
    ->Args({100, 1})
    ->Args({300, 1})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Args({1000, 8})
    ->Args({3000, 1})
    ->Args({3000, 2})
    ->Args({3000, 8})
    ->Iterations(1200)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
