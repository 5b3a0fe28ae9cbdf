/*
 * Checks unit abilities and the player's healing tap: a bomber's explosion, spinning spikes, a
 * wider agent radius during attacks, and a charge that heals units around a point. The ability
 * tests add the component to a spawned unit, fill its fields by hand before the first frame, then
 * set currentTarget or IsAttacking to trigger it. The healing tests work through a controller, a
 * ground plane and a camera that turns world points into screen positions.
 */
#include "../BattleFixture.h"

#include "battle/HealingBuffController.h"
#include "battle/UnitAbilities.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/Camera.h"

namespace pinfolk::test {
namespace {

class AbilitiesTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        engine::InstallPhysics();
    }
};

// ---- bomber ----

TEST_F(AbilitiesTest, TheBomberBlowsUpOnceInsideSixAndHurtsOnlyItsOpponentsInsideSix) {
    struct Case {
        bool enemyBomber;
        float targetDistance;
        bool explodes;
    };
    // The trigger and the damage both need a distance strictly below 6. The target at 5.99 sets
    // the bomb off and drops from 100 to 75, while the unit at exactly 6 and the bomber's ally 1
    // away keep all their lives.
    for (const Case c : {Case{true, 6.0f, false}, Case{true, 5.99f, true}, Case{false, 5.99f, true}}) {
        SCOPED_TRACE(::testing::Message() << "enemy " << c.enemyBomber << " at " << c.targetDistance);
        engine::World::Reset();
        // The model's lists are static and would still hold the units of the previous case.
        ClearModel();
        Character* bomber = Spawn({0, 0, 0}, c.enemyBomber, [](Character& u) { u.DEATH = "Death"; });
        Character* target = Spawn({c.targetDistance, 0, 0}, !c.enemyBomber);
        Character* edge = Spawn({0, 0, 6.0f}, !c.enemyBomber);
        Character* ally = Spawn({0, 0, -1.0f}, c.enemyBomber);
        // The dead bomber's controller is freed: read it through a handle.
        const engine::Ref<Character> bomberLeft(bomber);
        auto* bomb = bomber->gameObject().AddComponent<ExplodeNearEnemy>();
        bomb->_character = bomber;
        Frame();
        bomber->currentTarget = &target->transform();
        Run(0.5f);
        EXPECT_EQ(bomb->exploded, c.explodes);
        EXPECT_EQ(!bomberLeft || bomberLeft->IsDead(), c.explodes);
        EXPECT_FLOAT_EQ(target->lives, c.explodes ? 75.0f : 100.0f) << "hurt once, not every frame";
        EXPECT_FLOAT_EQ(edge->lives, 100.0f);
        EXPECT_FLOAT_EQ(ally->lives, 100.0f);
    }
}

// ---- spinning spikes ----

TEST_F(AbilitiesTest, SplatsComeOnlyOnceTheSoundIsFullAndThenEveryFewTenthsOfASecond) {
    Character* unit = Spawn({0, 0, 0}, true);
    Character* target = Spawn({1, 0, 0}, false);
    auto* spikes = engine::GameObject::Create("Spikes", &unit->transform());
    auto* source = spikes->AddComponent<engine::AudioSource>();
    source->set_volume(0.0f);
    auto* spin = spikes->AddComponent<SpikesRotateOnAttack>();
    spin->_character = unit;
    spin->_audioSource = source;
    spin->_direction = {0, 90, 0};
    Frame();
    unit->currentTarget = &target->transform();
    unit->IsAttacking = true;
    const float dt = 0.05f;
    Frame(dt); // switches to spinning
    float t = 0.0f;
    // At 2 a second the volume goes from 0 to 1 in 0.5 s. The limit of 2 s ends the loop if the
    // sound never gets there.
    while (source->volume() < 1.0f && t < 2.0f) {
        Frame(dt);
        t += dt;
    }
    EXPECT_NEAR(t, 0.5f, 2 * dt) << "the sound fades in at 2 a second";
    Run(0.9f, dt);
    EXPECT_FLOAT_EQ(spin->splatInterval, 1.0f) << "no splat in the first second of full sound";
    // The interval doubles as evidence of a splat: it starts at 1 and is drawn anew, between 0.4
    // and 0.9, when a splat happens. At 0.9 s of full sound it is untouched; by 1.1 s the first
    // splat has replaced it.
    Run(0.2f, dt);
    EXPECT_GE(spin->splatInterval, 0.4f);
    EXPECT_LE(spin->splatInterval, 0.9f);
    unit->IsAttacking = false;
    Run(1.0f, dt);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f) << "fades out when the attack ends";
}

// ---- wider radius ----

TEST_F(AbilitiesTest, TheWideRadiusArrivesAfterTheDelayEvenWhenTheAttackEndedFirst) {
    Character* unit = Spawn({0, 0, 0}, false);
    auto* widen = unit->gameObject().AddComponent<SetAgentRadiusOnAttack>();
    widen->_agent = unit->gameObject().GetComponent<engine::NavMeshAgent>();
    widen->_character = unit;
    Frame();
    EXPECT_FLOAT_EQ(widen->_agent->radius(), 1.0f);
    unit->IsAttacking = true;
    Frame(0.1f);
    unit->IsAttacking = false;
    Frame(0.1f);
    EXPECT_FLOAT_EQ(widen->_agent->radius(), 1.0f);
    // The delay runs on after the attack has ended: at the check above it has not yet passed, and
    // within this further half second the radius must reach 2.
    Run(0.5f, 0.1f);
    EXPECT_FLOAT_EQ(widen->_agent->radius(), 2.0f);

    // Without an agent nothing breaks.
    Character* bare = Spawn({5, 0, 0}, false);
    // _agent stays unset on purpose. There is nothing to compare afterwards; the test passes if
    // both the start and the end of an attack run through.
    auto* noAgent = bare->gameObject().AddComponent<SetAgentRadiusOnAttack>();
    noAgent->_character = bare;
    Frame();
    bare->IsAttacking = true;
    Run(1.0f, 0.1f);
    bare->IsAttacking = false;
    Run(0.2f, 0.1f);
}

// ---- healing ----

class HealingTest : public AbilitiesTest {
  protected:
    void SetUp() override {
        AbilitiesTest::SetUp();
        auto* ground = engine::GameObject::Create("Battle ground");
        ground->transform().set_position({0, 3, 0});
        ground->AddComponent<engine::PlaneCollider>();
        auto* eye = engine::GameObject::Create("Main Camera");
        eye->set_tag("MainCamera");
        // The camera is aimed at the ground point (0, 3, 0), so that point projects into the view
        // and can serve as a tap position.
        eye->transform().set_position({0, 40, -150});
        eye->transform().LookAt({0, 3, 0});
        eye->AddComponent<engine::Camera>();
        auto* go = engine::GameObject::Create("GameController");
        healing = go->AddComponent<HealingBuffController>();
        glow = engine::GameObject::Create("Glow");
        glow->SetActive(false);
        healing->HealthBarGlow = glow;
    }
    HealingBuffController* healing = nullptr;
    engine::GameObject* glow = nullptr;
};

TEST_F(HealingTest, AFullChargeHealsThePlayersUnitsStrictlyInsideTheRadius) {
    Character* in = Spawn({9.99f, 3.04f, 0}, false);
    Character* edge = Spawn({0, 3.04f, 10.0f}, false);
    Character* enemy = Spawn({1, 3, 0}, true);
    for (Character* unit : {in, edge, enemy})
        unit->lives = 10.0f;
    Frame();
    // Set after the first frame, so that the units' start can't replace it. With 10 of 100 lives
    // there is room for healing to show.
    for (Character* unit : {in, edge, enemy})
        unit->maxLives = 100.0f;
    EXPECT_TRUE(glow->activeSelf()) << "the charge starts full";
    EXPECT_EQ(HealingBuffController::HealAround({0, 3, 0}), 1);
    EXPECT_GT(in->lives, 10.0f);
    EXPECT_FLOAT_EQ(edge->lives, 10.0f);
    EXPECT_FLOAT_EQ(enemy->lives, 10.0f);
}

TEST_F(HealingTest, ATapSpendsTheChargeWhichComesBackAfterThreeAndAThirdSeconds) {
    Frame();
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({0, 3, 0});
    EXPECT_TRUE(healing->TapAt({screen.x, screen.y}));
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(healing->TapAt({screen.x, screen.y})) << "an empty charge does nothing";
    // A refill in 3.33 s lies between the two checks: at 3.2 s the glow is still off, at 3.4 s it
    // is on. The second tap had no charge to spend and must not delay this.
    Run(3.2f, 0.05f);
    EXPECT_FALSE(glow->activeSelf());
    Run(0.2f, 0.05f);
    EXPECT_TRUE(glow->activeSelf());

    // A point far across the view is still reached.
    const engine::Vector3 far = engine::Camera::main()->WorldToScreenPoint({0, 3, 200});
    Character* distant = Spawn({0, 3, 200}, false);
    distant->lives = 10.0f;
    Frame();
    distant->maxLives = 100.0f;
    EXPECT_TRUE(healing->TapAt({far.x, far.y}));
    EXPECT_GT(distant->lives, 10.0f);
}

TEST_F(HealingTest, OnlyAPressShorterThanAFifthOfASecondIsATap) {
    Frame();
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({0, 3, 0});
    struct Case {
        int heldFrames; // of 0.1 s
        bool spends;
    };
    // Two frames of 0.1 s make 0.2 s, which is already too long; one frame makes 0.1 s and spends
    // the charge. The charge is refilled for each case so that the length of the press alone
    // decides.
    for (const Case c : {Case{2, false}, Case{1, true}}) {
        healing->chargeLevel = 1.0f;
        healing->OnPointer(true, false, {screen.x, screen.y});
        for (int i = 0; i < c.heldFrames; ++i)
            Frame(0.1f);
        EXPECT_EQ(healing->OnPointer(false, true, {screen.x, screen.y}), c.spends) << c.heldFrames;
    }
}

} // namespace
} // namespace pinfolk::test
