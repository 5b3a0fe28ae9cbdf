// Cost of baking a battlefield: the ground with rows of scattered props carved out of it.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

// A ground of `length` along x by 200 along z with `props` boxes and cylinders in two bands.
void Battlefield(float length, int props) {
    engine::World::Reset();
    engine::InstallNavigation();
    engine::Log::SetQuiet(true);
    engine::Random::InitState(7);
    auto* ground = engine::GameObject::Create("Ground");
    engine::NavMeshGround::AddPlane(*ground, {length, 200});
    for (int i = 0; i < props; ++i) {
        auto* prop = engine::GameObject::Create("Prop");
        float x = engine::Random::Range(-0.5f * length, 0.5f * length);
        float z = (i % 2 ? 40.0f : -100.0f) + engine::Random::Range(0.0f, 60.0f);
        prop->transform().set_position({x, 0, z});
        prop->transform().set_eulerAngles({0, engine::Random::Range(0.0f, 90.0f), 0});
        if (i % 3)
            engine::NavMeshObstacle::AddBox(*prop, {3, 4, 2}, {0, 2, 0});
        else
            engine::NavMeshObstacle::AddCylinder(*prop, 1.5f, 4, {0, 2, 0});
    }
}

void BM_Bake(benchmark::State& state) {
    const float length = static_cast<float>(state.range(0));
    Battlefield(length, static_cast<int>(state.range(1)));
    engine::NavMeshBuildSettings& s = engine::NavMesh::buildSettings();
    s = {};
    s.cellSize = static_cast<float>(state.range(2)) / 10.0f;
    s.partition = static_cast<engine::NavMeshBuildSettings::Partition>(state.range(3));
    for (auto _ : state) {
        engine::NavMesh::Clear(); // a bake of the same ground would keep the mesh
        benchmark::DoNotOptimize(engine::NavMesh::Bake());
    }
    state.counters["cells_k"] = length * 200.0f / (s.cellSize * s.cellSize) / 1000.0f;
    s = {};
    engine::World::Reset();
    engine::NavMesh::Clear();
}

} // namespace

// Arguments: ground length (x), props, cell size in tenths of a unit, partition (0 watershed, 1 layers,
// 2 monotone).
BENCHMARK(BM_Bake)
    ->ArgsProduct({{200}, {0, 70}, {4, 5}, {0, 2}})
    ->Args({200, 70, 5, 1})
    ->Args({600, 140, 5, 0})
    ->Args({600, 140, 5, 2})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
