// Units of both armies fighting on one field: simulated frames per second as the armies grow, with the
// navigation crowd, and the target search alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "battle/Character.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "model/GameModel.h"

namespace {

using pinfolk::Character;
using pinfolk::GameModel;

void ResetAll() {
    engine::World::Reset();
    engine::NavigationSystem::Get().Clear();
    GameModel::PlayerTroops.clear();
    GameModel::PlayerTroopObjects.clear();
    GameModel::EnemyTroops.clear();
    GameModel::EnemyTroopObjects.clear();
    for (engine::Event* e : {&GameModel::OnPlayerAttack, &GameModel::OnPlayerDefend, &GameModel::OnPlayerStop,
                             &GameModel::OnPlayerStandDown, &GameModel::OnEnemyAttack,
                             &GameModel::OnEnemyDefend, &GameModel::OnEnemyStop})
        e->Clear();
}

Character* Unit(const engine::Vector3& at, bool enemy) {
    auto* go = engine::GameObject::Create(enemy ? "Enemy" : "Knight");
    go->transform().set_position(at);
    go->AddComponent<engine::NavMeshAgent>();
    auto* health = engine::GameObject::Create("Health", &go->transform());
    auto* bar = engine::GameObject::Create("Healthbar", &health->transform());
    bar->AddComponent<engine::RectTransform>();
    auto* slider = bar->AddComponent<engine::Slider>();
    auto* fill = engine::GameObject::Create("Fill", &bar->transform());
    slider->set_fillRect(fill->AddComponent<engine::RectTransform>());
    fill->AddComponent<engine::Image>();
    engine::GameObject::Create("selected object", &go->transform());
    auto* unit = go->AddComponent<Character>();
    // Nobody dies, so every frame measured is a frame of the same battle.
    unit->lives = 1e9f;
    unit->damage = 1.0f;
    unit->minAttackDistance = 60.0f;
    if (enemy) {
        unit->SetIsEnemy();
        GameModel::AddEnemyTroop(go->transform());
    } else {
        GameModel::AddPlayerTroop(go->transform());
    }
    return unit;
}

// Two blocks of units facing each other across the middle of the field.
void Armies(int count) {
    const int perSide = count / 2;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(perSide))));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < perSide; ++i) {
            const float x = (static_cast<float>(i % columns) - columns * 0.5f) * 2.0f;
            const float z = 10.0f + static_cast<float>(i / columns) * 2.0f;
            Unit({x, 0, side == 0 ? -z : z}, side == 1);
        }
}

void BM_BattleFrames(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Random::InitState(7);
    ResetAll();
    engine::InstallNavigation();
    auto* ground = engine::GameObject::Create("Battle ground");
    engine::NavMeshGround::AddPlane(*ground, {400, 400});
    const auto count = static_cast<int>(state.range(0));
    Armies(count);
    engine::World::Get().Frame(1.0f / 60.0f);
    engine::NavigationSystem::Get().Bake();
    GameModel::PlayerAttack();
    GameModel::EnemyAttack();
    // Let the armies meet before measuring.
    for (int i = 0; i < 300; ++i)
        engine::World::Get().Frame(1.0f / 60.0f);
    for (auto _ : state)
        engine::World::Get().Frame(1.0f / 60.0f);
    int fighting = 0;
    for (const auto& list : {GameModel::PlayerTroopObjects, GameModel::EnemyTroopObjects})
        for (const auto& ref : list)
            if (ref && ref->GetComponent<Character>()->IsAttacking) ++fighting;
    state.counters["units"] = count;
    state.counters["fighting"] = fighting;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ResetAll();
}

// The think step's scan alone: one unit walking the opposing list.
void BM_FindNearestTarget(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    ResetAll();
    const auto count = static_cast<int>(state.range(0));
    Armies(count);
    engine::World::Get().Frame(1.0f / 60.0f);
    auto* self = GameModel::PlayerTroopObjects.front()->GetComponent<Character>();
    for (auto _ : state) {
        self->currentTarget.Reset();
        self->FindNearestTarget();
        benchmark::DoNotOptimize(self->currentTarget);
    }
    state.counters["opponents"] = count / 2;
    state.counters["entries_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (count / 2), benchmark::Counter::kIsRate);
    ResetAll();
}

} // namespace

BENCHMARK(BM_BattleFrames)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNearestTarget)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
