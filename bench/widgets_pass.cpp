// Cost of the user interface's two passes as the number of elements grows: the input-phase pass (layout
// and the pointer's hit test) and the paint pass (quads for images and cached text). Read the complexity
// line, not the times.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

namespace {

// A grid of buttons with labels, as a unit bar or a settings page has them.
void BuildButtons(int64_t count) {
    using namespace engine;
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    for (int64_t i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Button " + std::to_string(i), &root->transform());
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        EnsureRectTransform(*go).Set(
            {0, 0}, {0, 0}, {0, 0},
            {static_cast<float>(i % 32) * 40.0f, static_cast<float>(i / 32 % 18) * 40.0f}, {36, 36});
        GameObject* label = GameObject::Create("Label", &go->transform());
        Text* text = label->AddComponent<Text>();
        text->set_text(std::to_string(i * 5));
        EnsureRectTransform(*label).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }
}

void BM_InputPass(benchmark::State& state) {
    engine::World::Reset();
    BuildButtons(state.range(0));
    engine::EventSystem& es = *engine::EventSystem::current();
    for (auto _ : state)
        es.PollInput();
    state.SetComplexityN(state.range(0));
    engine::World::Reset();
}
BENCHMARK(BM_InputPass)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);

void BM_PaintPass(benchmark::State& state) {
    engine::World::Reset();
    BuildButtons(state.range(0));
    engine::EventSystem& es = *engine::EventSystem::current();
    for (auto _ : state) {
        es.Paint();
        engine::DrawList2D::Get().Clear();
    }
    state.SetComplexityN(state.range(0));
    engine::World::Reset();
}
BENCHMARK(BM_PaintPass)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);

// One small world-space canvas with a filled bar per unit, as unit health bars are built.
void BM_WorldBars(benchmark::State& state) {
    using namespace engine;
    World::Reset();
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("Health");
        Canvas* c = go->AddComponent<Canvas>();
        c->set_renderMode(Canvas::RenderMode::WorldSpace);
        go->transform().set_position({static_cast<float>(i % 64), 2, static_cast<float>(i / 64)});
        go->transform().set_localScale({0.01f, 0.01f, 0.01f});
        EnsureRectTransform(*go).set_sizeDelta({100, 12});
        GameObject* fill = GameObject::Create("Fill", &go->transform());
        Image* img = fill->AddComponent<Image>();
        img->set_type(Image::Type::Filled);
        img->set_fillAmount(0.7f);
        EnsureRectTransform(*fill).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }
    EventSystem& es = *EventSystem::current();
    for (auto _ : state) {
        es.PollInput();
        es.Paint();
        DrawList2D::Get().Clear();
    }
    state.SetComplexityN(state.range(0));
    World::Reset();
}
BENCHMARK(BM_WorldBars)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
