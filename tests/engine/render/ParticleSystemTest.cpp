/*
 * Drives a ParticleSystem through world frames on a headless renderer and checks how many
 * particles are alive, and what state the system reports, after a given time. Tests build an
 * effect with Make, change settings on the returned component, and usually step the world with
 * Run. SetUp resets the world first, so a test does not depend on objects another one made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRender({.headless = true});
        World::Reset();
    }
    // playOnAwake has to be set before EndBuild: with true, the system is already playing when
    // Make returns, before a frame has run.
    ParticleSystem* Make(bool playOnAwake = false, Transform* parent = nullptr) {
        World::Get().BeginBuild();
        GameObject* go = GameObject::Create("Effect", parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        World::Get().EndBuild();
        return ps;
    }
    void Run(float seconds) {
        // Rounds because 0.02 has no exact float form: a quotient a hair under 35 would truncate
        // to 34 and lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            World::Get().Frame(kDt);
    }
};

TEST_F(ParticleSystemTest, PlaysOnEnableAndEmitsAtItsRate) {
    ParticleSystem* ps = Make(true);
    // Outlasts the test, so the count equals what was emitted, about 10 in one second.
    ps->startLifetime = 100;
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    Run(1.0f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, StopEndsEmissionWhileLiveParticlesRunOut) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 0.5f;
    // 50 a second for 0.4 s gives about 20 particles, none of them yet at the 0.5 s lifetime.
    ps->emission.rateOverTime = 50;
    ps->Play();
    Run(0.4f);
    int before = ps->particleCount();
    ASSERT_GT(before, 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isStopped()); // particles still alive
    Run(0.1f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LE(ps->particleCount(), before);
    // By now 0.7 s have passed since Stop, so even the youngest particle is past its 0.5 s.
    Run(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Run(0.2f);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, DisabledEmissionPlaysButEmitsNothing) {
    ParticleSystem* ps = Make();
    ps->emission.enabled = false;
    // A burst due at time 0 is held back along with the steady rate.
    ps->emission.bursts.push_back({0, 20});
    ps->Play();
    Run(1.0f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->emission.enabled = true;
    Run(1.0f);
    EXPECT_GT(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, OneShotBurstsFireOnceAndTheSystemEndsWithItsParticles) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back({0.0f, 30});
    // Five particles, twice, 0.1 s apart: 10 more at 0.5 and 0.6 s, so 40 by 0.74 s. The last die
    // at about 2.6 s, before the final check at 3.14 s.
    ps->emission.bursts.push_back({0.5f, 5, 2, 0.1f});
    ps->startLifetime = 2.0f;
    ps->Play();
    Run(0.04f);
    EXPECT_EQ(ps->particleCount(), 30);
    Run(0.7f);
    EXPECT_EQ(ps->particleCount(), 40);
    Run(0.4f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()); // until the last particle dies
    Run(2.0f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEachCycle) {
    ParticleSystem* ps = Make();
    ps->duration = 0.5f;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back({0.1f, 4});
    ps->startLifetime = 100;
    ps->Play();
    // Cycles of 0.5 s put the burst at 0.1, 0.6 and 1.1 s, and three times 4 is 12.
    Run(1.2f);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, PlayAndClearReachChildSystems) {
    ParticleSystem* parent = Make();
    ParticleSystem* child = Make(false, &parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    child->Emit(5);
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    // Passing false limits the stop to the parent, whereas Play and Clear above reached the child
    // by default.
    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleSystemTest, GravityPullsAndMaxParticlesCaps) {
    ParticleSystem* ps = Make();
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 10;
    ps->maxParticles = 3;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3);
    Run(1.0f);
    // Free fall from rest for 1 s covers half of 9.81; the tolerance leaves room for the error of
    // 0.02 s steps.
    EXPECT_NEAR(ps->particles()[0].position.y, -9.81f * 0.5f, 0.3f);
}

TEST_F(ParticleSystemTest, EffectsLeaveTheGameRandomStreamAlone) {
    Random::InitState(42);
    float expected = Random::value();
    Random::InitState(42);
    ParticleSystem* ps = Make(true);
    ps->emission.rateOverTime = 500;
    Run(0.5f);
    // Hundreds of particles have been made, yet the next value must still be the first one after
    // seed 42.
    EXPECT_GT(ps->particleCount(), 100);
    EXPECT_EQ(Random::value(), expected);
}

} // namespace
