/*
 * Runs a populated scene through the full frame loop and checks that, after a warm-up, frames make
 * no counted allocation, first with one worker thread and then with three. The scene is built once
 * between BeginBuild and EndBuild, then a lambda moves the figures and advances the world, while a
 * 2D painter adds a bar above each figure. The allocation counter is switched on just around the
 * measured frames. The last frame's statistics then show that the figures and quads really were
 * drawn, so a zero count can't come from an empty frame. World, settings, workers and log are
 * global state, hence the resets at both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
#include "tests/engine/core/AllocationCounter.h"

namespace {

using namespace engine;

// A drawn battle's steady frame: stick figures posed and queued, their health bars batched, meshes,
// sprites of the 2D list and the sun's shadows, in a window (under Xvfb in the test script).
TEST(RenderFrameAllocation, ASteadyDrawnFrameOfFiguresAndBarsAllocatesNothing) {
    RenderSystem& rs = InstallRender({.headless = false, .width = 320, .height = 180});
    // GTEST_SKIP returns from the test at once, so the renderer has to be shut down before it.
    if (rs.renderer().headless()) {
        ShutdownRender();
        GTEST_SKIP() << "no display for a window";
    }
    Log::SetQuiet(true);
    QualitySettings::Reset();
    QualitySettings::set_vSyncCount(0);
    World::Reset();
    RenderSettings::Reset();
    RenderSettings::fog = true;
    World::Get().BeginBuild();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform().set_position({0, 12, -30});
    camGo->transform().set_eulerAngles({20, 0, 0});
    camGo->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().set_eulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>(Mesh::Plane(100, 100, 4));
    ground->AddComponent<MeshRenderer>(Material::Create({0.3f, 0.7f, 0.3f, 1}));
    GameObject* rock = GameObject::Create("Rock");
    rock->transform().set_position({4, 1, 5});
    rock->AddComponent<MeshFilter>(Mesh::Sphere(1.0f, 24, 16)); // above the pre-transformed size
    rock->AddComponent<MeshRenderer>(Material::Create({0.5f, 0.5f, 0.5f, 1}));
    auto red = Material::Create({0.8f, 0.2f, 0.2f, 1});
    std::vector<Transform*> figures;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("Unit");
        // Some far off to the side, outside the view.
        const float x = i % 10 == 0 ? 400.0f : static_cast<float>(i % 30) - 15.0f;
        // Thirty figures to a row, rows 3 apart: i = 31 stands at x -14, z 3, while i = 30 goes to
        // x 400, z 3.
        go->transform().set_position({x, 0, static_cast<float>(i / 30) * 3.0f});
        auto* f = go->AddComponent<StickFigureRenderer>();
        f->set_sharedMaterial(red);
        f->restMotion = i % 2 ? FigureMotion::Run : FigureMotion::Swing;
        f->parts.push_back({FigureBone::HandR, FigureShape::Box, {0, -0.05f, 0.5f}, {0.05f, 0.05f, 1.2f}});
        figures.push_back(&go->transform());
    }
    World::Get().EndBuild();
    // The lambda keeps a reference to the local vector and reads its Transform pointers, so it
    // must be removed while both still live.
    uint32_t bars = DrawList2D::AddPainter([&figures] {
        DrawList2D& list = DrawList2D::Get();
        for (Transform* f : figures) {
            Billboard b;
            b.position = f->position() + Vector3(0, 2.4f, 0);
            b.size = {1.0f, 0.12f};
            b.color = {0.1f, 0.9f, 0.1f, 1};
            list.AddBillboard(b);
        }
        list.AddRect({10, 10, 50, 8}, {1, 1, 1, 1});
    });
    float t = 0;
    auto frame = [&] {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < figures.size(); ++i) {
            Vector3 p = figures[i]->position();
            // The offset adds to the current position, so it builds up over frames: figure 0
            // drifts from z 0 to about 6 by t = 3.14, then turns back.
            p.z += std::sin(t + static_cast<float>(i)) * 0.05f;
            figures[i]->set_position(p);
        }
        World::Get().Frame(1.0f / 60.0f);
    };
    // With the caller alone and with two more workers.
    for (int threads : {1, 3}) {
        Workers::Get().SetThreads(threads);
        // Uncounted frames let buffers reach their lasting size and absorb the cost of changing
        // the thread count.
        for (int i = 0; i < 30; ++i)
            frame();
        allocation_counter::allocations = 0;
        allocation_counter::counting = true;
        for (int i = 0; i < 120; ++i)
            frame();
        // Counting stops before the check, as a failure message would itself allocate.
        allocation_counter::counting = false;
        EXPECT_EQ(allocation_counter::allocations.load(), 0) << threads << " threads";
    }
    Workers::Get().SetThreads(1);
    // The frame was drawn: figures, bars and the shadow map.
    const Renderer::Stats& stats = rs.renderer().lastFrameStats();
    EXPECT_GT(stats.instances, 200 * 10);
    // One bar per figure, including the 30 placed at x 400.
    EXPECT_EQ(stats.worldQuads, 300);
    EXPECT_EQ(stats.screenQuads, 1);

    DrawList2D::RemovePainter(bars);
    World::Reset();
    ShutdownRender();
    Log::SetQuiet(false);
}

} // namespace
