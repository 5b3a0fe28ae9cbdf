// Frame cost of drawing a battle of stick figures (about 12 to 15 primitives and a health bar each) in a
// 1280x720 window, as the number of figures grows: figures made of child objects with mesh renderers, and
// figures drawn by StickFigureRenderer (posed every frame). Run under a display (Xvfb with Mesa's software
// renderer is the reference); without one it reports nothing. The frame's workers take the processors the
// process may run on. Read the percentiles and their scaling: at the
// end a table gives each stick-figure size's p50 frame (wall and processor time of the whole process)
// against the 50-figure frame of the same run.
// BM_ShadowCost draws the stick-figure battle with the sun's shadows on and off in turns, in blocks of
// frames, and reports the ratio of their median frames at the quality level given.
// For a profile, RENDER_BENCH_NO_SKY (a plain colour clear instead), RENDER_BENCH_NO_GROUND,
// RENDER_BENCH_NO_BARS and RENDER_BENCH_NO_FOG leave that part of the scene out.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Workers.h"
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

// Processor time of every thread of the process (the software rasteriser's included), milliseconds: steadier
// than the wall clock on a shared machine.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Stick-figure battles of this run: figures -> p50 wall and processor milliseconds a frame.
std::map<int, std::pair<double, double>>& StickResults() {
    static std::map<int, std::pair<double, double>> results;
    return results;
}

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

// Figures built from 15 child objects with mesh renderers, or drawn by one StickFigureRenderer each;
// `shadowLevel` >= 0: stick figures at that quality level, the sun's shadows on and off in turns.
void RunBattle(benchmark::State& state, bool stickFigures, int shadowLevel = -1) {
    RenderSystem& rs = InstallRender({.headless = false, .width = 1280, .height = 720});
    if (rs.renderer().headless()) {
        state.SkipWithError("no display for a window");
        return;
    }
    QualitySettings::Reset();
    if (shadowLevel >= 0) QualitySettings::SetQualityLevel(shadowLevel);
    QualitySettings::set_vSyncCount(0);
    QualitySettings::set_antiAliasing(0);
    World::Reset();
    RenderSettings::Reset();
    RenderSettings::fog = !std::getenv("RENDER_BENCH_NO_FOG");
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
    Light* sunLight = sun->AddComponent<Light>();
    GameObject* ground = GameObject::Create("Ground");
    if (std::getenv("RENDER_BENCH_NO_SKY")) cam->clearFlags = CameraClearFlags::SolidColor;
    if (!std::getenv("RENDER_BENCH_NO_GROUND")) ground->AddComponent<MeshFilter>(Mesh::Plane(400, 200, 8));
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
        if (std::getenv("RENDER_BENCH_NO_BARS")) return;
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

    std::vector<double> ms, shadowMs, cpu, shadowCpu;
    ms.reserve(state.max_iterations);
    cpu.reserve(state.max_iterations);
    float t = 0;
    for (int i = 0; i < 10; ++i)
        World::Get().Frame(1.0f / 60.0f); // first uploads
    int frame = 0;
    for (auto _ : state) {
        // Blocks of frames, so that a frame shown at the start of the next is timed with its own kind.
        const bool shadowed = shadowLevel >= 0 && (frame++ / 20) % 2 == 1;
        sunLight->shadows = shadowed ? LightShadows::Soft : LightShadows::None;
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < figures.size(); ++i) {
            Vector3 p = figures[i]->position();
            p.x += std::sin(t + static_cast<float>(i)) * 0.02f;
            figures[i]->set_position(p);
        }
        auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuMs();
        World::Get().Frame(1.0f / 60.0f);
        (shadowed ? shadowCpu : cpu).push_back(CpuMs() - cpuStart);
        (shadowed ? shadowMs : ms)
            .push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    DrawList2D::RemovePainter(bars);
    auto pct = [](std::vector<double>& v, double q) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
    };
    state.counters["p50_ms"] = pct(ms, 0.50);
    state.counters["p99_ms"] = pct(ms, 0.99);
    state.counters["cpu_p50_ms"] = pct(cpu, 0.50);
    if (stickFigures && shadowLevel < 0) StickResults()[units] = {pct(ms, 0.50), pct(cpu, 0.50)};
    if (shadowLevel >= 0) {
        state.counters["shadow_p50_ms"] = pct(shadowMs, 0.50);
        state.counters["shadow_ratio"] = pct(shadowMs, 0.50) / std::max(pct(ms, 0.50), 1e-9);
        state.counters["shadow_cpu_ratio"] = pct(shadowCpu, 0.50) / std::max(pct(cpu, 0.50), 1e-9);
    }
    state.counters["instances"] = rs.renderer().lastFrameStats().instances;
    state.counters["draws"] = rs.renderer().lastFrameStats().drawCalls;
    state.counters["triangles"] = rs.renderer().lastFrameStats().triangles;
    World::Reset();
}
void BM_BattleFrame(benchmark::State& state) {
    RunBattle(state, false);
}
void BM_StickFigureBattleFrame(benchmark::State& state) {
    RunBattle(state, true);
}
void BM_ShadowCost(benchmark::State& state) {
    RunBattle(state, true, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_BattleFrame)->Arg(50)->Arg(200)->Arg(1000)->Iterations(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StickFigureBattleFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

// Units, quality level.
BENCHMARK(BM_ShadowCost)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({200, 2})
    ->Args({200, 3})
    ->Args({200, 4})
    ->Args({200, 5})
    ->Args({1000, 2})
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The frame's workers take the processors this process may run on (those `taskset` gives it).
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int threads = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    engine::Workers::Get().SetThreads(threads);
    std::printf("frame workers: %d\n", threads);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& results = StickResults();
    auto base = results.find(50);
    if (base == results.end()) return 0;
    std::printf("\nstick figures  p50 frame / 50 figures  processor time / 50 figures\n");
    for (const auto& [units, r] : results)
        std::printf("%13d  %22.2f  %27.2f\n", units, r.first / std::max(base->second.first, 1e-9),
                    r.second / std::max(base->second.second, 1e-9));
    return 0;
}
