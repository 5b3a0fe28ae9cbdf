/*
 * Gives the physics tests a fresh world and small helpers to fill and run it. The world is reset
 * before physics is installed, and the static gravity and trigger settings are written back each
 * time, because a test may change them and they outlive it. Objects from Make gain components,
 * then Step runs frames, during which TriggerLog collects the trigger callbacks in call order.
 */
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::Reset();
        engine::InstallPhysics();
        engine::Physics::gravity = {0, -9.81f, 0};
        engine::Physics::queriesHitTriggers = true;
    }
    void TearDown() override { engine::World::Reset(); }

    static engine::GameObject* Make(const std::string& name, const engine::Vector3& position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().set_position(position);
        return go;
    }
    // Each frame lasts 0.02 s, so Step(50) covers one second.
    static void Step(int fixedSteps = 1) {
        for (int i = 0; i < fixedSteps; ++i)
            engine::World::Get().Frame(0.02f);
    }
};

// Records trigger events as "enter Other" / "exit Other".
class TriggerLog : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override { events.push_back("enter " + other.name()); }
    void OnTriggerExit(engine::Collider& other) override { events.push_back("exit " + other.name()); }
    std::vector<std::string> events;
};

} // namespace physics_test
