// Cost of the animation step as the number of animated units grows: animators with parameter-driven
// transitions and clip events, and legacy animations cross-fading. Read the complexity line, not the times.
#include <benchmark/benchmark.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"

namespace {

// Receives the "Step" events of the clips by method name, so the measured step includes delivering
// events to a component on each unit.
class Footsteps : public engine::Behaviour {
  public:
    void Step() { ++steps; }
    const engine::MethodTable& Methods() const override {
        // Built on the first call and then shared by all instances, so the returned reference
        // stays valid and later lookups build nothing.
        static const engine::MethodTable table = engine::MakeMethods<Footsteps>({{"Step", &Footsteps::Step}});
        return table;
    }
    int steps = 0;
};

// One bool drives both directions: true fades Running into Attacking, false fades it back. The two
// conditions are opposites, so they never hold together. The one controller is shared by all
// animators of a run.
std::shared_ptr<engine::AnimatorController> Controller() {
    using namespace engine;
    auto c = std::make_shared<AnimatorController>("Unit");
    // Events at 0.2 and 0.6 in a 0.8 s loop fall an even 0.4 s apart, across the wrap as well.
    c->AddState("Running", MakeClip("Run", 0.8f, WrapMode::Loop, {{0.2f, "Step"}, {0.6f, "Step"}}));
    c->AddState("Attacking", MakeClip("Attack", 0.6f, WrapMode::Loop, {{0.3f, "Step"}}));
    c->AddParameter("Attacking", AnimatorParameterType::Bool);
    c->AddTransition({.from = "Running", .to = "Attacking", .conditions = {{"Attacking"}}, .duration = 0.1f});
    c->AddTransition({.from = "Attacking",
                      .to = "Running",
                      .conditions = {{"Attacking", AnimatorConditionMode::IfNot}},
                      .duration = 0.1f});
    return c;
}

// range(0) units, range(1) workers.
void BM_AnimatorStep(benchmark::State& state) {
    engine::World::Reset();
    engine::InstallAnimation();
    // The worker count belongs to a global pool, so it is put back to 1 at the end; otherwise the
    // next benchmark would inherit it.
    engine::Workers::Get().SetThreads(static_cast<int>(state.range(1)));
    auto controller = Controller();
    std::vector<engine::Animator*> animators;
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::GameObject* go = engine::GameObject::Create("Unit");
        go->AddComponent<Footsteps>();
        animators.push_back(go->AddComponent<engine::Animator>(controller));
        // Spreads the starting points from 0 to 96/97 so that units don't raise their events on
        // the same frames; units 0 and 97 start alike.
        animators.back()->Play("Running", 0, static_cast<float>(i % 97) / 97.0f);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every 30th frame a third of the animators get a new value: false at frame 30, true at
        // 60, false at 90. A 0.1 s fade lasts 6 such frames, so most measured frames have no fade
        // running.
        if (++frame % 30 == 0)
            for (size_t i = 0; i < animators.size(); i += 3)
                animators[i]->SetBool("Attacking", frame % 60 == 0);
        // Calls the animation step directly instead of a whole world frame, which keeps other
        // per-frame work out of the time.
        engine::AnimationSystem::Get().AnimationStep(1.0f / 60.0f);
    }
    state.SetComplexityN(state.range(0));
    engine::Workers::Get().SetThreads(1);
    engine::World::Reset();
}
BENCHMARK(BM_AnimatorStep)
    ->ArgsProduct({benchmark::CreateRange(64, 4096, 4), {1}})
    ->Complexity(benchmark::oN);
// The same step on 1, 2 and 8 workers: each row against the one-worker row of its size is the speedup.
BENCHMARK(BM_AnimatorStep)
    ->Name("BM_AnimatorStepWorkers")
    ->ArgsProduct({{1000, 10000}, {1, 2, 8}})
    ->UseRealTime();

void BM_LegacyAnimationStep(benchmark::State& state) {
    using namespace engine;
    World::Reset();
    InstallAnimation();
    std::vector<AnimationClipPtr> clips = {MakeClip("Run", 0.8f, WrapMode::Loop, {{0.2f, "Step"}}),
                                           MakeClip("Idle", 1.5f, WrapMode::Loop)};
    std::vector<Animation*> animations;
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("Unit");
        go->AddComponent<Footsteps>();
        animations.push_back(go->AddComponent<Animation>(clips));
    }
    int frame = 0;
    for (auto _ : state) {
        // Frame 30 fades every third unit to Idle and frame 60 back to Run. A 0.2 s fade takes 12
        // frames and is over well before the next one.
        if (++frame % 30 == 0)
            for (size_t i = 0; i < animations.size(); i += 3)
                animations[i]->CrossFade(frame % 60 == 0 ? "Run" : "Idle", 0.2f);
        AnimationSystem::Get().AnimationStep(1.0f / 60.0f);
    }
    state.SetComplexityN(state.range(0));
    World::Reset();
}
BENCHMARK(BM_LegacyAnimationStep)->RangeMultiplier(4)->Range(64, 4096)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
