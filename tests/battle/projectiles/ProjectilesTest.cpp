/*
 * Checks how arrows, energy balls, rockets and blasts pick whom they hurt, how much they take and
 * when they disappear. The fixture registers arrow prefabs, and its helpers place tagged units
 * with colliders. Some tests then call a contact or targeting method directly, while others run
 * frames and let the projectile find its own way. Tests that walk through several cases in one
 * body reset the world between them, so units and projectiles from one case cannot affect the
 * next. Handles are taken before a projectile may vanish, because the checks afterwards ask
 * whether it still exists.
 */
#include "../BattleFixture.h"

#include "battle/Archer.h"
#include "battle/Arrow.h"
#include "battle/BlastDamage.h"
#include "battle/EnergyBall.h"
#include "battle/FPSRocket.h"
#include "battle/ProjectileStats.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace pinfolk::test {
namespace {

class ProjectilesTest : public BattleFixture {
  protected:
    // The base setup runs first, and physics is installed before a test can create a body or
    // collider. The projectile counters are static, so without the reset a test would start from
    // the shots of the one before it.
    void SetUp() override {
        BattleFixture::SetUp();
        engine::InstallPhysics();
        ProjectileStats::Reset();
        engine::Resources::Register("Test/Arrow", [] {
            auto* go = engine::GameObject::Create("Arrow");
            go->AddComponent<engine::Rigidbody>()->set_mass(0.87f);
            go->AddComponent<engine::SphereCollider>(engine::Vector3{0, 0, 0.5f}, 0.25f, true);
            go->AddComponent<Arrow>();
            return go;
        });
        // As the shipped arrows are: no body, it flies by itself.
        engine::Resources::Register("Test/LightArrow", [] {
            // With no rigidbody to carry the mass, it is set on the Arrow component itself, to the
            // same 0.87 as the arrow with a body.
            auto* go = engine::GameObject::Create("Arrow");
            go->AddComponent<Arrow>()->mass = 0.87f;
            return go;
        });
    }

    // A unit with a collider, tagged as the army builders tag it.
    static Character* Soldier(const engine::Vector3& at, bool enemy) {
        Character* unit = Spawn(at, enemy);
        unit->gameObject().set_tag(enemy ? "Enemy" : "Knight");
        unit->gameObject().AddComponent<engine::CapsuleCollider>(engine::Vector3{0, 1, 0}, 0.5f, 2.0f);
        return unit;
    }

    // The owner may be null, as in the ground test, where nobody fired the arrow.
    static Arrow* LooseArrow(const engine::Vector3& at, engine::GameObject* owner, bool enemy) {
        return Arrow::Spawn(engine::Resources::Load("Test/Arrow"), at, engine::Quaternion(1, 0, 0, 0), owner,
                            enemy);
    }

    // The object must already have a collider, because the lookup result is dereferenced without a
    // check.
    static engine::Collider& ColliderOf(engine::GameObject& go) {
        return *go.GetComponent<engine::Collider>();
    }
};

// ---- archer ----

std::shared_ptr<engine::AnimatorController> BowController() {
    // Both clips last one second, so a phase of 0.45 equals 0.45 s of play. No transition is
    // added, so setting the Attacking parameter does not by itself change the state; the test has
    // to move there with Play.
    auto controller = std::make_shared<engine::AnimatorController>("bow");
    controller->AddState("Idle", engine::MakeClip("Idle", 1.0f, engine::WrapMode::Loop));
    controller->AddState("Attacking", engine::MakeClip("Attacking", 1.0f, engine::WrapMode::Loop));
    controller->AddParameter("Attacking", engine::AnimatorParameterType::Bool);
    controller->SetDefaultState("Idle");
    return controller;
}

struct PhaseCase {
    bool attacking;
    float phase;
    bool shoots;
    bool heldArrowShown;
};

TEST_F(ProjectilesTest, TheShotAndTheHeldArrowFollowTheAttackPhase) {
    // The pairs sit close around the limits. At 0.949 nothing is shot and at 0.95 the arrow goes,
    // so 0.95 itself counts. The held arrow is hidden at 0.25, shown at 0.26 and hidden again from
    // 0.95. The last case shows that the late phase hides it even without an attack, but then
    // nothing is fired.
    const PhaseCase cases[] = {
        {false, 0.5f, false, true},   {false, 0.25f, false, false}, {true, 0.26f, false, true},
        {true, 0.949f, false, true},  {true, 0.95f, true, false},   {true, 0.99f, true, false},
        {false, 0.97f, false, false},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "attacking " << c.attacking << " phase " << c.phase);
        engine::World::Reset();
        Character* unit = MakeUnit({0, 0, 0}, false);
        auto* animator = unit->gameObject().AddComponent<engine::Animator>(BowController());
        auto* held = engine::GameObject::Create("Held arrow", &unit->transform());
        auto* shooter = unit->gameObject().AddComponent<archer>();
        shooter->_character = unit;
        shooter->animationArrow = held;
        shooter->arrow = engine::Resources::Load("Test/Arrow");
        shooter->arrowSpawner = &unit->transform();
        Frame();
        animator->SetBool("Attacking", c.attacking);
        // A phase of 0.95 is played as 3.95, three full loops later, and must still shoot. No
        // frame runs between this and the check, so the phase tested is the one set here.
        animator->Play("Attacking", 0, c.phase + 3.0f); // the loop count does not matter
        // Counted from here, so the expected 1 or 0 belongs to the following check alone.
        ProjectileStats::Reset();
        shooter->CheckShootByAnimation();
        EXPECT_EQ(shooter->isShooting, c.shoots);
        EXPECT_EQ(ProjectileStats::arrows, c.shoots ? 1 : 0);
        EXPECT_EQ(held->activeSelf(), c.heldArrowShown);
        if (!c.shoots) continue;
        // The routine holds for half a second: no second shot from the same phase meanwhile.
        shooter->CheckShootByAnimation();
        Run(0.45f);
        // The 0.45 s just run have carried the one-second clip on, from 0.95 round to 0.40.
        // Putting it back in the shooting range leaves the hold as the one thing that can stop a
        // second arrow.
        animator->Play("Attacking", 0, c.phase);
        shooter->CheckShootByAnimation();
        EXPECT_EQ(ProjectileStats::arrows, 1);
        // This brings the wait to 0.55 s, past the half second, so the shooter is free again.
        Run(0.1f);
        EXPECT_FALSE(shooter->isShooting);
    }
}

TEST_F(ProjectilesTest, LaunchForceGrowsWithDistanceAndRise) {
    EXPECT_EQ(archer::LaunchForce(10.0f, 0.0f), engine::Vector3(0, 120, 550));
    // Two units of rise add 90 to the upward force, from 120 to 210, and leave the forward 550 as
    // it was.
    EXPECT_EQ(archer::LaunchForce(10.0f, 2.0f), engine::Vector3(0, 210, 550));
}

TEST_F(ProjectilesTest, EveryShotTakesItsShootersSide) {
    for (bool enemy : {false, true}) {
        Character* unit = MakeUnit({0, 0, 0}, enemy);
        auto* shooter = unit->gameObject().AddComponent<archer>();
        shooter->_character = unit;
        shooter->arrow = engine::Resources::Load("Test/Arrow");
        shooter->arrowSpawner = &unit->transform();
        Frame();
        // Called directly, so neither an animator nor an attack phase is needed. The side and
        // owner must come from the shooter's character.
        shooter->ShootVisualArrow();
        EXPECT_EQ(shooter->lastArrow->GetComponent<Arrow>()->IsEnemy, enemy);
        EXPECT_EQ(shooter->lastArrow->GetComponent<Arrow>()->arrowOwner.Get(), &unit->gameObject());
    }
}

// The whole path: the unit's target, the late launch, the flight under gravity and the hit, for an arrow
// the physics world flies and for one that flies by itself.
TEST_F(ProjectilesTest, ALaunchedArrowFliesIntoTheTargetStandingOff) {
    for (const char* path : {"Test/Arrow", "Test/LightArrow"}) {
        SCOPED_TRACE(path);
        engine::World::Reset();
        ClearModel();
        auto* ground = engine::GameObject::Create("Battle ground");
        ground->set_tag("Battle ground");
        ground->AddComponent<engine::PlaneCollider>();
        Character* target = Soldier({14, 0, 0}, true);
        Character* unit = Soldier({0, 0, 0}, false);
        auto* spawn = engine::GameObject::Create("ArrowSpawner", &unit->transform());
        // The arrow starts 1.33 up and 0.6 ahead of the unit, so the distance from here to the
        // target is not the 14 expected below. That figure is the gap between the two units.
        spawn->transform().set_localPosition({0, 1.33f, 0.6f});
        auto* shooter = unit->gameObject().AddComponent<archer>();
        shooter->_character = unit;
        shooter->arrow = engine::Resources::Load(path);
        shooter->arrowSpawner = &spawn->transform();
        Frame();
        unit->currentTarget = &target->transform();
        shooter->ShootVisualArrow();
        // Shooting creates the arrow but leaves its launch for the next frame, which measures the
        // distance and clears the flag.
        EXPECT_TRUE(shooter->launchPending);
        Frame();
        EXPECT_FALSE(shooter->launchPending);
        EXPECT_NEAR(shooter->targetDistance, 14.0f, 1e-4f);
        // A handle and not a pointer, since the arrow is destroyed before the last check and a raw
        // pointer would dangle.
        engine::Ref<engine::GameObject> arrow = shooter->lastArrow;
        // Long enough to cover the 14 units but short of the arrow's 1.5 s, so it can still be
        // seen hanging on its target. The further 0.5 s makes 1.7 s and takes it past its end.
        Run(1.2f);
        ASSERT_TRUE(arrow);
        EXPECT_TRUE(arrow->GetComponent<Arrow>()->hasHit);
        EXPECT_EQ(arrow->transform().parent(), &target->transform());
        Run(0.5f);
        EXPECT_FALSE(arrow) << "gone 1.5 s after it started";
    }
}

TEST_F(ProjectilesTest, AnArrowGoneBeforeItsLaunchLeavesTheLaunchPending) {
    Character* unit = MakeUnit({0, 0, 0}, false);
    auto* shooter = unit->gameObject().AddComponent<archer>();
    shooter->_character = unit;
    shooter->arrow = engine::Resources::Load("Test/Arrow");
    shooter->arrowSpawner = &unit->transform();
    Frame();
    shooter->ShootVisualArrow();
    // Removal has to be immediate. The arrow must already be gone when the next frame comes to
    // launch it.
    engine::DestroyImmediate(shooter->lastArrow.Get());
    Frame();
    EXPECT_TRUE(shooter->launchPending);
}

// ---- arrow contacts ----

TEST_F(ProjectilesTest, AnArrowSticksOnceIntoAnOpposingUnitAndSplashesOnce) {
    Character* shooter = Soldier({0, 0, 0}, false);
    Character* victim = Soldier({5, 0, 0}, true);
    // These two bracket the splash radius, at 19.9 and exactly 20.0 from the victim. The friend at
    // 2 is well inside it and must be spared because of its side.
    Character* near = Soldier({5, 0, 19.9f}, true);
    Character* edge = Soldier({5, 0, 20.0f}, true);
    Character* friendOfShooter = Soldier({5, 0, 2}, false);
    Arrow* arrow = LooseArrow({5, 1, 0}, &shooter->gameObject(), false);
    arrow->_splashDamage = true;
    Frame();
    // The harmless contacts come first, while the arrow can still hit. After a hit it would ignore
    // them anyway and the check would prove nothing.
    arrow->OnTriggerEnter(ColliderOf(shooter->gameObject()));
    arrow->OnTriggerEnter(ColliderOf(friendOfShooter->gameObject()));
    EXPECT_FALSE(arrow->hasHit) << "neither its shooter nor its own side stops it";
    arrow->OnTriggerEnter(ColliderOf(victim->gameObject()));
    EXPECT_TRUE(arrow->hasHit);
    // A kinematic body is no longer moved by forces, so the arrow stays where it stuck and follows
    // its new parent.
    EXPECT_TRUE(arrow->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(arrow->transform().parent(), &victim->transform());
    // Without a hit effect it still hits only once: later contacts add nothing.
    arrow->OnTriggerEnter(ColliderOf(near->gameObject()));
    arrow->OnTriggerEnter(ColliderOf(victim->gameObject()));
    // The victim loses 20, the same as its neighbour in the splash, so the hit and the splash do
    // not add up to 40 on one unit.
    EXPECT_FLOAT_EQ(victim->lives, 80.0f);
    EXPECT_FLOAT_EQ(near->lives, 80.0f);
    EXPECT_FLOAT_EQ(edge->lives, 100.0f) << "the splash radius is strict";
    EXPECT_FLOAT_EQ(friendOfShooter->lives, 100.0f);
}

TEST_F(ProjectilesTest, AnEnemyArrowHitsThePlayersUnitsAndSplashesOnlyThem) {
    Character* shooter = Soldier({0, 0, 0}, true);
    // One unit from the victim, well within the splash, so its full 100 lives at the end come from
    // its side and not from distance.
    Character* ally = Soldier({5, 0, 1}, true);
    Character* player = Soldier({5, 0, 0}, false);
    Arrow* arrow = LooseArrow({5, 1, 0}, &shooter->gameObject(), true);
    arrow->_splashDamage = true;
    arrow->_destroyOnEnemyCollision = true;
    Frame();
    arrow->OnTriggerEnter(ColliderOf(ally->gameObject()));
    EXPECT_FALSE(arrow->hasHit);
    engine::Ref<engine::GameObject> ref = &arrow->gameObject();
    arrow->OnTriggerEnter(ColliderOf(player->gameObject()));
    EXPECT_FLOAT_EQ(player->lives, 80.0f);
    EXPECT_FLOAT_EQ(ally->lives, 100.0f);
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(ProjectilesTest, AnArrowBreaksOnTheGroundAndIgnoresOtherObjects) {
    auto* ground = engine::GameObject::Create("Battle ground");
    ground->set_tag("Battle ground");
    ground->AddComponent<engine::PlaneCollider>();
    auto* rock = engine::GameObject::Create("Rock");
    rock->AddComponent<engine::SphereCollider>();
    Arrow* arrow = LooseArrow({0, 5, 0}, nullptr, false);
    engine::Ref<engine::GameObject> ref = &arrow->gameObject();
    Frame();
    // The rock has a collider but no tag. A frame follows the contact because destruction may wait
    // for the end of a frame, and a wrongly broken arrow would otherwise still look intact.
    arrow->OnTriggerEnter(ColliderOf(*rock));
    Frame();
    ASSERT_TRUE(ref);
    arrow->OnTriggerEnter(ColliderOf(*ground));
    Frame();
    EXPECT_FALSE(ref);
}

// ---- energy balls ----

class EnergyBallTest : public ProjectilesTest {
  protected:
    void SetUp() override {
        ProjectilesTest::SetUp();
        engine::Resources::Register("Game/EnergyBall", [] {
            auto* go = engine::GameObject::Create("EnergyBall");
            go->AddComponent<EnergyBall>();
            return go;
        });
    }
    // By default the ball belongs to the player, which is why the tests using this helper spawn
    // their victims as enemies.
    static EnergyBall* Ball(const engine::Vector3& at, bool enemy = false) {
        auto* go = engine::GameObject::Create("EnergyBall");
        go->transform().set_position(at);
        auto* ball = go->AddComponent<EnergyBall>();
        if (enemy) ball->SetIsEnemy();
        return ball;
    }
};

TEST_F(EnergyBallTest, TheBallKeepsANearTargetAndOtherwiseTakesTheNearest) {
    struct Case {
        float first, second;
        int chosen;
    };
    // Ball and units share one height, so the distances are as written. A first unit at 1.5 is
    // kept although the other is nearer at 1.0; at 3.0 it is too far to keep and the nearer one is
    // taken. The last number is the index of the expected unit.
    for (const Case c : {Case{1.5f, 1.0f, 0}, Case{3.0f, 1.0f, 1}}) {
        engine::World::Reset();
        ClearModel();
        Character* a = Spawn({c.first, -2, 0}, true);
        Character* b = Spawn({0, -2, c.second}, true);
        EnergyBall* ball = Ball({0, -2, 0});
        ball->PickNearestTarget();
        EXPECT_EQ(ball->target.Get(), &(c.chosen == 0 ? a : b)->transform());
    }
}

TEST_F(EnergyBallTest, AHitHurtsBySevenToFourteenTwiceForBotsAndNothingForSkeletons) {
    struct Case {
        UnitType type;
        float minLoss, maxLoss;
    };
    for (const Case c : {Case{UnitType::Knight, 7, 14}, Case{UnitType::Bot, 14, 28},
                         Case{UnitType::BotAlien, 14, 28}, Case{UnitType::Skeleton, 0, 0}}) {
        // The damage is random, so the range is checked on ten separate hits for each type.
        for (int round = 0; round < 10; ++round) {
            engine::World::Reset();
            ClearModel();
            Character* victim = Spawn({4, 0, 0}, true, [&](Character& u) { u.UnitType = c.type; });
            EnergyBall* ball = Ball({0, 2, 0});
            engine::Ref<engine::GameObject> ref = &ball->gameObject();
            Run(0.6f);
            EXPECT_FALSE(ref) << "the ball is used up";
            const float loss = 100.0f - victim->lives;
            EXPECT_GE(loss, c.minLoss);
            EXPECT_LE(loss, c.maxLoss);
            // The loss must be a whole number, also after doubling.
            EXPECT_EQ(loss, std::floor(loss));
        }
    }
}

TEST_F(EnergyBallTest, ABallFizzlesWithoutTargetOrAfterItsTimeButAnArrivalStillCounts) {
    EnergyBall* lonely = Ball({0, 0, 0});
    engine::Ref<engine::GameObject> lonelyRef = &lonely->gameObject();
    Spawn({0, 0, 50}, true); // beyond reach: not chased across the field
    Frame();
    Frame();
    EXPECT_FALSE(lonelyRef);

    Character* victim = Spawn({0, 0, 5}, true);
    EnergyBall* late = Ball({0, 2, 0});
    Frame();
    // The next frame of 0.02 s takes the age to 20.01 while the ball covers the last 0.1 to its
    // victim. Expiry and arrival fall in the same frame, and the arrival must win.
    late->age = 19.99f;
    late->transform().set_position({0, 2, 4.9f});
    Frame(0.02f);
    EXPECT_LT(victim->lives, 100.0f);
}

TEST_F(EnergyBallTest, TheShooterReleasesABallPastEveryTwoSecondsOfFighting) {
    Spawn({0, 0, 30}, false);
    Character* wizard = Spawn({0, 0, 0}, true);
    wizard->gameObject().set_tag("Enemy");
    auto* gun = wizard->gameObject().AddComponent<ShootEnergyBall>();
    gun->_character = wizard;
    Frame();
    // Steps of 0.25 s add up exactly in floating point, so eight of them make precisely 2 s. With
    // sixtieths, rounding could tip the sum to either side of the limit.
    Run(3.0f, 0.25f);
    EXPECT_EQ(ProjectileStats::energyBalls, 0) << "a unit that does not fight shoots nothing";
    wizard->IsAttacking = true;
    // The three idle seconds before must not count towards this. If they did, a ball would have
    // left during these eight frames.
    Run(2.0f, 0.25f);
    EXPECT_EQ(ProjectileStats::energyBalls, 0) << "exactly 2 s is not past 2 s";
    Frame(0.25f);
    EXPECT_EQ(ProjectileStats::energyBalls, 1);
    Run(2.25f, 0.25f);
    EXPECT_EQ(ProjectileStats::energyBalls, 2);
    bool enemyBall = false;
    // The flag starts false, so the check also fails when no ball is found.
    for (EnergyBall* ball : engine::FindObjectsOfType<EnergyBall>(false))
        enemyBall = ball->_isEnemy;
    EXPECT_TRUE(enemyBall);
}

// ---- rockets and blasts ----

TEST_F(ProjectilesTest, ABlastHurtsEnemyUnitsStrictlyWithinItsRadiusOfTheGroundPoint) {
    Character* in = Spawn({14, 0, 0}, true);
    Character* out = Spawn({15, 0, 0}, true);
    Character* raised = Spawn({13, 8, 0}, true); // its height counts: 15.3 from the ground point
    Character* player = Spawn({1, 0, 0}, false);
    // The blast is set off 20 up but measured from the ground below. The unit at 14 would be 24.4
    // away from the point itself, yet it is the one hurt. The player's unit is closest and is
    // neither harmed nor counted.
    EXPECT_EQ(HurtEnemiesAround({0, 20, 0}, FPSRocket::kBlastRadius), 1);
    // A loss of 50 to 149 leaves between 50 and -49, so lives may fall below zero.
    EXPECT_LE(in->lives, 50.0f);
    EXPECT_GE(in->lives, -49.0f);
    EXPECT_FLOAT_EQ(out->lives, 100.0f);
    EXPECT_FLOAT_EQ(raised->lives, 100.0f);
    EXPECT_FLOAT_EQ(player->lives, 100.0f);
}

TEST_F(ProjectilesTest, AHitNearTheHealthBarHurtsMore) {
    for (int round = 0; round < 20; ++round) {
        engine::World::Reset();
        ClearModel();
        Character* unit = Spawn({0, 0, 0}, true);
        Frame(); // finds its health bar
        // Puts the bar half a unit below the point of the blast. Losses then run from 70 to 198
        // instead of the 50 to 149 of a plain hit, checked over twenty random rounds.
        unit->healthbar->transform().set_position({0, 2, 0});
        HurtEnemiesAround({0, 2.5f, 0}, 5.0f);
        EXPECT_LE(unit->lives, 100.0f - 70.0f);
        EXPECT_GE(unit->lives, 100.0f - 198.0f);
    }
}

TEST_F(ProjectilesTest, ARocketExplodesLowOrInFrontOfSomethingAndIsGoneWhenItMeetsNothing) {
    struct Case {
        engine::Vector3 start;
        engine::Vector3 facing;
        bool obstacle;
        bool explodes;
    };
    const Case cases[] = {
        {{0, 10, 0}, {0, -1, 0}, false, true}, // dives to 3.3
        {{0, 10, 0}, {0, 0, 1}, true, true},   // a wall ahead
        {{0, 10, 0}, {0, 0, 1}, false, false}, // level and free: gone after its lifetime
    };
    for (const Case& c : cases) {
        engine::World::Reset();
        ClearModel();
        // A handle: a unit the blast kills is freed.
        const engine::Ref<Character> enemy = Spawn({0, 3, 6}, true);
        if (c.obstacle) {
            auto* wall = engine::GameObject::Create("Wall");
            // The sphere's near side is at z 10, straight ahead of a rocket flying level at height
            // 10.
            wall->transform().set_position({0, 10, 12});
            wall->AddComponent<engine::SphereCollider>(engine::Vector3{0, 0, 0}, 2.0f);
        }
        auto* go = engine::GameObject::Create("Rocket");
        go->transform().set_position(c.start);
        go->transform().set_forward(c.facing);
        auto* rocket = go->AddComponent<FPSRocket>();
        engine::Ref<engine::GameObject> ref = go;
        // The rocket must be gone in each of the three cases, after an explosion or at the end of
        // its lifetime, so its absence says nothing about which it was. The state of the enemy
        // tells them apart.
        Run(FPSRocket::kLifetime + 0.5f, 0.05f);
        EXPECT_FALSE(ref);
        // A killed enemy counts as hurt. The handle is tested first because the lives of a freed
        // unit cannot be read.
        EXPECT_EQ(!enemy || enemy->lives < 100.0f, c.explodes);
        (void)rocket;
    }
}

} // namespace
} // namespace pinfolk::test
