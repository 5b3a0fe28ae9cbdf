// Frame cost of drawing a battle of stick figures (about 12 to 15 primitives and a health bar each) in a
// 1280x720 window, as the number of figures grows: figures made of child objects with mesh renderers, and
// figures drawn by StickFigureRenderer (posed every frame). Run under a display (Xvfb with Mesa's software
// renderer is the reference); without one it reports nothing. Read the percentiles and their scaling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StickFigureRenderer.h"

namespace {

using namespace engine;

// A lean figure: about 250 triangles, half of them facing the camera.
struct Parts {
    std::shared_ptr<Mesh> head = Mesh::Sphere(0.5f, 8, 5);
    std::shared_ptr<Mesh> limb = Mesh::Cylinder(0.5f, 1.0f, 6, false);
    std::shared_ptr<Mesh> body = Mesh::Cylinder(0.5f, 2.0f, 6, false);
    std::shared_ptr<Mesh> block = Mesh::Box();
    std::shared_ptr<Mesh> hat = Mesh::Cone(0.5f, 1.0f, 6);
};

void Part(Transform* parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
          Vector3 pos, Vector3 scale, Vector3 euler = {0, 0, 0}) {
    GameObject* go = GameObject::Create("Part", parent);
    go->transform().set_localPosition(pos);
    go->transform().set_localScale(scale);
    go->transform().set_localEulerAngles(euler);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(mat);
}

Transform* Figure(const Parts& p, const std::shared_ptr<Material>& body,
                  const std::shared_ptr<Material>& skin, const std::shared_ptr<Material>& steel, Vector3 at) {
    GameObject* root = GameObject::Create("Unit");
    root->transform().set_position(at);
    Transform* t = &root->transform();
    Part(t, p.head, skin, {0, 2.6f, 0}, {0.6f, 0.6f, 0.6f});
    Part(t, p.hat, body, {0, 2.9f, 0}, {0.6f, 0.4f, 0.6f});
    Part(t, p.body, body, {0, 1.7f, 0}, {0.35f, 0.5f, 0.35f});
    for (float side : {-1.0f, 1.0f}) {
        Part(t, p.limb, body, {side * 0.3f, 2.0f, 0}, {0.12f, 0.6f, 0.12f}, {0, 0, side * 30});
        Part(t, p.limb, body, {side * 0.5f, 1.5f, 0.1f}, {0.1f, 0.5f, 0.1f}, {-30, 0, side * 10});
        Part(t, p.limb, body, {side * 0.15f, 0.9f, 0}, {0.14f, 0.6f, 0.14f}, {0, 0, side * 8});
        Part(t, p.limb, body, {side * 0.2f, 0.35f, 0}, {0.12f, 0.6f, 0.12f});
        Part(t, p.block, skin, {side * 0.2f, 0.03f, 0.05f}, {0.2f, 0.08f, 0.3f});
    }
    Part(t, p.block, steel, {0.6f, 1.6f, 0.5f}, {0.05f, 0.05f, 1.4f});
    Part(t, p.block, steel, {-0.6f, 1.6f, 0.2f}, {0.1f, 0.6f, 0.5f});
    return t;
}

// Figures built from 15 child objects with mesh renderers, or drawn by one StickFigureRenderer each.
void RunBattle(benchmark::State& state, bool stickFigures) {
    RenderSystem& rs = InstallRender({.headless = false, .width = 1280, .height = 720});
    if (rs.renderer().headless()) {
        state.SkipWithError("no display for a window");
        return;
    }
    QualitySettings::set_vSyncCount(0);
    QualitySettings::set_antiAliasing(0);
    World::Reset();
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 100;
    RenderSettings::fogEndDistance = 300;

    const int units = static_cast<int>(state.range(0));
    Parts parts;
    auto red = Material::Create({0.8f, 0.2f, 0.2f, 1}), blue = Material::Create({0.2f, 0.3f, 0.9f, 1});
    auto skin = Material::Create({0.95f, 0.85f, 0.7f, 1}), steel = Material::Create({0.7f, 0.7f, 0.75f, 1});
    World::Get().BeginBuild();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform().set_position({0, 30, -70});
    camGo->transform().set_eulerAngles({25, 0, 0});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->farClipPlane = 500;
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().set_eulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>(Mesh::Plane(400, 200, 8));
    ground->AddComponent<MeshRenderer>(Material::Create({0.3f, 0.7f, 0.3f, 1}));
    for (float x : {-70.0f, 70.0f}) {
        GameObject* castle = GameObject::Create("Castle");
        castle->transform().set_position({x, 6, 20});
        castle->transform().set_localScale({12, 12, 12});
        castle->AddComponent<MeshFilter>(parts.block);
        castle->AddComponent<MeshRenderer>(Material::Create({0.6f, 0.6f, 0.6f, 1}));
    }
    std::vector<Transform*> figures;
    for (int i = 0; i < units; ++i) {
        int row = i / 40, col = i % 40;
        bool left = i % 2 == 0;
        Vector3 at{(left ? -1.0f : 1.0f) * (5.0f + col * 1.5f), 0, row * 2.5f};
        if (!stickFigures) {
            figures.push_back(Figure(parts, left ? red : blue, skin, steel, at));
            continue;
        }
        GameObject* go = GameObject::Create("Unit");
        go->transform().set_position(at);
        go->transform().set_eulerAngles({0, left ? 90.0f : -90.0f, 0});
        auto* f = go->AddComponent<StickFigureRenderer>();
        f->set_sharedMaterial(left ? red : blue);
        f->headColor = skin->color();
        f->restMotion = i % 3 == 0 ? FigureMotion::Swing : FigureMotion::Run;
        f->parts.push_back({FigureBone::HandR,
                            FigureShape::Box,
                            {0, -0.05f, 0.5f},
                            {0.05f, 0.05f, 1.2f},
                            {},
                            steel->color()});
        f->parts.push_back(
            {FigureBone::Head, FigureShape::Cone, {0, 0.3f, 0}, {0.4f, 0.3f, 0.4f}, {}, {}, true});
        figures.push_back(&go->transform());
    }
    World::Get().EndBuild();
    uint32_t bars = DrawList2D::AddPainter([&figures] {
        for (Transform* f : figures) {
            Billboard b;
            b.position = f->position() + Vector3(0, 3.6f, 0);
            b.size = {1.2f, 0.15f};
            b.color = {0.1f, 0.1f, 0.1f, 1};
            DrawList2D::Get().AddBillboard(b);
            b.size = {0.9f, 0.12f};
            b.pivot = {0, 0.5f};
            b.offset = {-0.6f, 0};
            b.color = {0.2f, 0.9f, 0.2f, 1};
            DrawList2D::Get().AddBillboard(b);
        }
    });

    std::vector<double> ms;
    float t = 0;
    for (int i = 0; i < 10; ++i)
        World::Get().Frame(1.0f / 60.0f); // first uploads
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < figures.size(); ++i) {
            Vector3 p = figures[i]->position();
            p.x += std::sin(t + static_cast<float>(i)) * 0.02f;
            figures[i]->set_position(p);
        }
        auto start = std::chrono::steady_clock::now();
        World::Get().Frame(1.0f / 60.0f);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    DrawList2D::RemovePainter(bars);
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double q) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
    };
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["instances"] = rs.renderer().lastFrameStats().instances;
    state.counters["draws"] = rs.renderer().lastFrameStats().drawCalls;
    World::Reset();
}
void BM_BattleFrame(benchmark::State& state) {
    RunBattle(state, false);
}
void BM_StickFigureBattleFrame(benchmark::State& state) {
    RunBattle(state, true);
}
BENCHMARK(BM_BattleFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StickFigureBattleFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
