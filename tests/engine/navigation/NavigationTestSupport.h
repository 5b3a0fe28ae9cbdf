/*
 * Gives navigation tests a fixture whose world and navigation system start clean, plus small
 * helpers to place ground and agents, step time and measure results. The navigation system is
 * reached through one shared accessor, so its settings and stats are reset for each test.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationSystem.h"

// A fresh world with the navigation system installed and default tuning.
class NavigationTest : public ::testing::Test {
  protected:
    // The world is reset before navigation is installed into it; the settings are then
    // overwritten, so tuning changed by one test cannot leak into the next.
    void SetUp() override {
        engine::World::Reset();
        engine::InstallNavigation();
        auto& nav = engine::NavigationSystem::Get();
        nav.buildSettings() = {};
        nav.crowdSettings() = {};
        nav.Clear();
        nav.ResetStats();
    }
    void TearDown() override {
        engine::World::Reset();
        engine::NavigationSystem::Get().Clear();
    }

    static engine::GameObject* Ground(float size = 60.0f) {
        auto* go = engine::GameObject::Create("Ground");
        engine::NavMeshGround::AddPlane(*go, {size, size});
        return go;
    }
    static engine::NavMeshAgent* Agent(engine::Vector3 at, const char* name = "Unit") {
        auto* go = engine::GameObject::Create(name);
        go->transform().set_position(at);
        return go->AddComponent<engine::NavMeshAgent>();
    }
    // Steps while the elapsed time is below the limit: 1 second at 0.25 gives four frames, 0
    // seconds gives none.
    static void Run(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds; t += dt)
            engine::World::Get().Frame(dt);
    }
    static float Horizontal(const engine::Vector3& a, const engine::Vector3& b) {
        return glm::length(engine::Vector2(a.x - b.x, a.z - b.z));
    }
    static engine::Vector3 Pos(const engine::NavMeshAgent* a) { return a->transform().position(); }
    static const engine::NavigationStats& Stats() { return engine::NavigationSystem::Get().stats(); }
};
