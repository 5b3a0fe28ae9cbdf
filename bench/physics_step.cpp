// Fixed-step cost with a battlefield of units whose colliders are moved by their transforms every step,
// against the same field standing still, plus a few falling trigger bodies (arrows). Also counts heap
// allocations per step once the field has settled.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {
// Counts calls to the replaced operator new below; deletes are not subtracted, so it only grows
// and a difference of two readings is the number of allocations between them. Atomic because the
// operator can run on any thread.
std::atomic<long> g_allocations{0};
}

// Out of line, so the compiler does not pair the inlined malloc and free across them.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc may return null for zero bytes, so an empty request asks for one; null then means
    // only that memory ran out.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form must end in free as well, because operator new above takes its memory from
// malloc.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using engine::Vector3;

struct Field {
    std::vector<engine::Transform*> units;
};

// Starts from an empty world, so a run inherits nothing from the one before. The step at the end
// keeps the cost of the first one out of the callers' timed loops.
Field Build(int n) {
    engine::World::Reset();
    engine::InstallPhysics();
    engine::Log::SetQuiet(true);
    auto* ground = engine::GameObject::Create("Ground");
    ground->AddComponent<engine::BoxCollider>(Vector3(0, -0.5f, 0), Vector3(400, 1, 400));
    Field f;
    const int perRow = 100;
    for (int i = 0; i < n; ++i) {
        auto* go = engine::GameObject::Create("Unit");
        // Rows of 100: unit 250 has column 50 and row 2, so it stands at x = 0, z = 3.
        go->transform().set_position({(i % perRow) * 1.5f - 75.0f, 0, (i / perRow) * 1.5f});
        go->AddComponent<engine::CapsuleCollider>(Vector3(0, 1, 0), 0.4f, 2.0f);
        f.units.push_back(&go->transform());
    }
    for (int i = 0; i < 20; ++i) {
        auto* arrow = engine::GameObject::Create("Arrow");
        arrow->transform().set_position({i * 3.0f - 30.0f, 20, 5});
        arrow->AddComponent<engine::Rigidbody>();
        arrow->AddComponent<engine::CapsuleCollider>(Vector3(0, 0, 0), 0.05f, 1.0f, 2, true);
    }
    engine::PhysicsSystem::Get().FixedStep(0.02f);
    return f;
}

void Step(benchmark::State& state, bool moving) {
    Field f = Build(static_cast<int>(state.range(0)));
    // The sign flips after each moving step, so units sway by 0.02 and are back in place after two
    // steps; the field never drifts, however many iterations run.
    float dx = 0.02f;
    auto stepOnce = [&] {
        if (moving) {
            for (engine::Transform* t : f.units)
                t->Translate({dx, 0, 0}, engine::Space::World);
            dx = -dx;
        }
        engine::PhysicsSystem::Get().FixedStep(0.02f);
    };
    // Ten untimed steps let the field settle before the allocation count is read; being an even
    // number, they leave moving units where they started.
    for (int i = 0; i < 10; ++i)
        stepOnce();
    long before = g_allocations.load();
    int steps = 0;
    for (auto _ : state) {
        stepOnce();
        ++steps;
    }
    // Read before the world is reset, so that teardown does not count as part of a step.
    state.counters["allocs/step"] = static_cast<double>(g_allocations.load() - before) / steps;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::World::Reset();
}

void BM_StepMovingUnits(benchmark::State& state) {
    Step(state, true);
}
void BM_StepStillUnits(benchmark::State& state) {
    Step(state, false);
}

void BM_RaycastAcrossField(benchmark::State& state) {
    Build(static_cast<int>(state.range(0)));
    engine::RaycastHit hit;
    float x = -75.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Physics::Raycast({x, 30, 10}, {0.1f, -1, 0}, hit));
        // Moves the ray 0.37 along x each time and wraps after passing 75, so successive rays do
        // not repeat one query.
        x = x > 75.0f ? -75.0f : x + 0.37f;
    }
    engine::World::Reset();
}

// Nothing moves between the calls, so this is the price of a sync that has no changes to carry
// over.
void BM_SyncStillField(benchmark::State& state) {
    Build(static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine::Physics::SyncTransforms();
    engine::World::Reset();
}

} // namespace

BENCHMARK(BM_SyncStillField)->Arg(250)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepMovingUnits)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepStillUnits)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAcrossField)->Arg(250)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
