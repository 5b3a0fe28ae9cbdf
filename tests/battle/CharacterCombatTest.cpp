/*
 * Checks how units deal damage, count hits, heal and die, and how a wizard summons skeletons. Most
 * fight tests run one frame, then set behaviourAction and currentTarget by hand instead of waiting
 * for the unit to choose. Blood and ragdolls are observed through counting templates registered in
 * the resources, and deaths through the model's lists and references that turn empty. The wizard
 * tests add baked ground and a skeleton template to the same fixture.
 */
#include "BattleFixture.h"

#include <algorithm>
#include <vector>

#include "battle/BloodyMesh.h"
#include "battle/DestroyAfterTime.h"
#include "battle/UnitColors.h"
#include "engine/animation/Animation.h"
#include "engine/render/MeshFilter.h"
#include "game/Manager.h"
#include "model/BattleOutcome.h"

namespace pinfolk::test {
namespace {

class CharacterCombatTest : public BattleFixture {
  protected:
    // Fills a side's list with stand-in entries to set the counts the easy-mode rules read.
    static void Troops(int players, int enemies) {
        for (int i = 0; i < players; ++i)
            GameModel::AddPlayerTroop(engine::GameObject::Create("p")->transform());
        for (int i = 0; i < enemies; ++i)
            GameModel::AddEnemyTroop(engine::GameObject::Create("e")->transform());
    }
};

// One table row: the mode, the attacker's side, both army sizes and the factor expected from them.
struct FactorCase {
    bool easy;
    bool enemyAttacker;
    int players, enemies;
    float factor;
};

TEST_F(CharacterCombatTest, EasyModeScalesTheFactorByArmySizes) {
    // Two players against ten enemies give an enemy attacker 0.15 and a player attacker 18.375 in
    // easy mode, but 1 for either side in normal mode. Four against four gives 1 even in easy
    // mode.
    const FactorCase cases[] = {
        {true, true, 2, 10, 0.15f},                               // 0.3 × 0.5
        {true, false, 2, 10, 18.375f},                            // 3.5 × 3.5 × 1.5
        {true, false, 5, 2, 0.5f},     {true, true, 10, 1, 3.6f}, // 3 × 1.2
        {true, true, 0, 3, 0.0225f},                              // 0.3 × 0.15 × 0.5
        {true, false, 0, 3, 10.5f},                               // 3.5 × 4 × 0.5 × 1.5
        {true, false, 3, 4, 3.5f},     {true, false, 9, 4, 0.4f}, // 0.5 × 0.8
        {true, true, 4, 4, 1.0f},      {false, true, 2, 10, 1.0f}, {false, false, 2, 10, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.easy ? "easy " : "normal ") << (c.enemyAttacker ? "enemy" : "player")
                     << " P=" << c.players << " E=" << c.enemies);
        // Without a reset the rows would add up: the second would count 4 and 20 troops instead of
        // 2 and 10. EasyMode is set after it, so the reset cannot undo it.
        engine::World::Reset();
        ClearModel();
        GameModel::EasyMode = c.easy;
        Troops(c.players, c.enemies);
        // Built without registering, or the attacker would raise its own side's count and a row
        // with 0 players could not be tested.
        Character* attacker = MakeUnit({0, 0, 0}, c.enemyAttacker);
        // With no victim, no factor by victim type comes into play and only the army sizes count.
        EXPECT_NEAR(attacker->DamageFactorAgainst(nullptr), c.factor, 1e-4f);
    }
}

TEST_F(CharacterCombatTest, DamageFactorsByVictimType) {
    Character* attacker = MakeUnit({0, 0, 0}, false, [](Character& u) {
        // Keys and values pair up by position, Giant with 2 and Knight with 0.5.
        // OnAfterDeserialize comes after both lists are filled, so that it sees complete pairs.
        u._unitDamageFactors.keys = {UnitType::Giant, UnitType::Knight};
        u._unitDamageFactors.values = {2.0f, 0.5f};
        u._unitDamageFactors.OnAfterDeserialize();
    });
    Character* giant = MakeUnit({1, 0, 0}, true, [](Character& u) { u.UnitType = UnitType::Giant; });
    Character* knight = MakeUnit({2, 0, 0}, true, [](Character& u) { u.UnitType = UnitType::Knight; });
    Character* goblin = MakeUnit({3, 0, 0}, true, [](Character& u) { u.UnitType = UnitType::Goblin; });
    EXPECT_FLOAT_EQ(attacker->DamageFactorAgainst(giant), 2.0f);
    EXPECT_FLOAT_EQ(attacker->DamageFactorAgainst(knight), 0.5f);
    // The attacker's table has no entry for Goblin, so the neutral factor applies.
    EXPECT_FLOAT_EQ(attacker->DamageFactorAgainst(goblin), 1.0f);
    // A unit whose template stores no pairs hits everything with factor 1.
    EXPECT_FLOAT_EQ(goblin->DamageFactorAgainst(giant), 1.0f);
}

TEST_F(CharacterCombatTest, FightDealsFactorTimesDamagePerSecond) {
    Character* attacker = MakeUnit({0, 0, 0}, false, [](Character& u) {
        u.damage = 10.0f;
        u._unitDamageFactors.dictionary->emplace(UnitType::Giant, 2.0f);
    });
    Character* giant = Spawn({1, 0, 0}, true, [](Character& u) { u.UnitType = UnitType::Giant; });
    // The fight is set up after this first frame, so that nothing a unit does on starting can
    // replace it.
    Frame();
    attacker->behaviourAction = &Character::AttackTick;
    attacker->currentTarget = &giant->transform();
    // Four frames, before the first think step (which would find no navigation mesh here).
    for (int i = 0; i < 4; ++i)
        Frame(0.1f);
    // 4 frames × 0.1 s × 10 damage × factor 2 = 8, which leaves 92 lives.
    EXPECT_NEAR(giant->lives, 100.0f - 4 * 0.1f * 10.0f * 2.0f, 1e-3f);
    EXPECT_TRUE(attacker->IsAttacking);
    // Damage flows in each frame, but a hit is counted on entering the fight, so four frames still
    // make one.
    EXPECT_EQ(attacker->hitCount, 1);
}

TEST_F(CharacterCombatTest, TargetStraightAboveLeavesTheFacingAsItIs) {
    Character* attacker = MakeUnit({0, 0, 0}, false);
    // Straight above, the level part of the direction is zero and gives no heading to turn to.
    Character* above = Spawn({0, 1, 0}, true);
    attacker->transform().set_eulerAngles({0, 30, 0});
    Frame();
    attacker->behaviourAction = &Character::AttackTick;
    attacker->currentTarget = &above->transform();
    Frame(0.1f);
    // Shows that the tick did reach the fight; otherwise an unchanged facing would prove nothing.
    EXPECT_EQ(attacker->attackAnimAction, &Character::AttackAnimationAction);
    EXPECT_NEAR(attacker->transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_LT(above->lives, 100.0f);
}

TEST_F(CharacterCombatTest, LegacyMeleeReplaysItsAttackClipAsHits) {
    Character* attacker = MakeUnit({0, 0, 0}, false, [](Character& u) {
        u._animation = u.gameObject().AddComponent<engine::Animation>(std::vector<engine::AnimationClipPtr>{
            engine::MakeClip("Idle", 1.0f, engine::WrapMode::Loop),
            engine::MakeClip("Running", 1.0f, engine::WrapMode::Loop),
            engine::MakeClip("Attacking", 0.1f, engine::WrapMode::Once)});
    });
    Character* enemy = Spawn({1, 0, 0}, true);
    Frame();
    attacker->behaviourAction = &Character::AttackTick;
    attacker->currentTarget = &enemy->transform();
    // 20 frames of 0.02 s make 0.4 s, room for about four plays of a 0.1 s clip. The bounds of 3
    // and 5 allow for the frame in which the end of a clip is noticed.
    for (int i = 0; i < 20; ++i)
        Frame(0.02f);
    // One hit on entering the fight, then one per replay of the 0.1 s clip.
    EXPECT_GE(attacker->hitCount, 3);
    EXPECT_LE(attacker->hitCount, 5);
    EXPECT_TRUE(attacker->_animation->IsPlaying("Attacking"));
}

TEST_F(CharacterCombatTest, WeaponTurnsBloodyFromTheSecondHit) {
    // Both meshes are empty; the test tells them apart by pointer.
    auto clean = std::make_shared<engine::Mesh>();
    auto bloody = std::make_shared<engine::Mesh>();
    Character* unit = MakeUnit({0, 0, 0}, false);
    auto* weapon = engine::GameObject::Create("Sword", &unit->transform());
    auto* filter = weapon->AddComponent<engine::MeshFilter>();
    auto* mesh = weapon->AddComponent<BloodyMesh>();
    mesh->_meshFilter = filter;
    mesh->_mesh = clean;
    mesh->_meshBloody = bloody;
    unit->_bloodyMeleeMeshes = {mesh};
    Frame();
    EXPECT_EQ(filter->sharedMesh(), clean);
    // The first hit must leave the clean mesh in place; only the second swaps it.
    unit->PlayHitEffects();
    EXPECT_EQ(filter->sharedMesh(), clean);
    unit->PlayHitEffects();
    EXPECT_EQ(filter->sharedMesh(), bloody);
}

TEST_F(CharacterCombatTest, HitsPickAnAttackingNameFromTheAlternatives) {
    Character* unit = MakeUnit({0, 0, 0}, false, [](Character& u) {
        u._attackingAnimNames = {"Attack A", "Attack B"};
    });
    std::vector<std::string> seen;
    // Forty draws leave ample room for both names to turn up, and the fixture's fixed seed gives
    // the same sequence on each run.
    for (int i = 0; i < 40; ++i) {
        unit->PlayHitEffects();
        seen.push_back(unit->ATTACKING);
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Attack A"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Attack B"), seen.end());
    // Once alternatives are set, the plain name must not be drawn.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Attacking"), 0);
}

TEST_F(CharacterCombatTest, RestoreHealthStaysWithinBounds) {
    // Healing draws at random, so fifty seeds sample its range. From 5 lives the result must be at
    // least 20, a gain of 15; the same gain from 95 would make 110, so the second half shows the
    // cap at 100.
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random::InitState(seed);
        Character* unit = MakeUnit({0, 0, 0}, false);
        Frame();
        unit->lives = 5.0f;
        unit->RestoreHealth();
        EXPECT_GE(unit->lives, 20.0f);
        EXPECT_LE(unit->lives, 100.0f);
        unit->lives = 95.0f;
        unit->RestoreHealth();
        EXPECT_FLOAT_EQ(unit->lives, 100.0f);
        // No frame runs in between, so RestoreHealth itself must have moved the bar.
        EXPECT_FLOAT_EQ(unit->healthbar->GetComponent<engine::Slider>()->value(), 100.0f);
        engine::Destroy(&unit->gameObject());
    }
}

TEST_F(CharacterCombatTest, HealthBarShowsLivesInTheSideColour) {
    Character* enemy = MakeUnit({0, 0, 0}, true);
    Character* player = MakeUnit({5, 0, 0}, false);
    Frame();
    // The bar stays hidden on a unit that has not been hurt, though its slider already has its
    // range.
    EXPECT_FALSE(enemy->healthRoot->activeSelf());
    auto* slider = enemy->healthbar->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->maxValue(), 100.0f);
    enemy->lives = 40.0f;
    enemy->UpdateHealthBar();
    player->UpdateHealthBar();
    EXPECT_FLOAT_EQ(slider->value(), 40.0f);
    auto fillOf = [](Character* u) {
        return u->healthbar->GetComponent<engine::Slider>()
            ->fillRect()
            ->gameObject()
            .GetComponent<engine::Image>();
    };
    // Red marks an enemy and cyan a player unit.
    EXPECT_EQ(fillOf(enemy)->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(fillOf(player)->color(), engine::Color(0, 1, 1, 1));
}

// Counts the instances made of a test template.
struct Counted {
    int made = 0;
    engine::GameObject* last = nullptr;
};

// The template keeps a reference to the counter, a local of the test, so the path must not be
// loaded once that test's body has ended. The next SetUp clears the registration.
void RegisterCounted(const std::string& path, Counted& counter, bool withColors = false) {
    engine::Resources::Register(path, [&counter, withColors] {
        auto* go = engine::GameObject::Create("made");
        if (withColors) go->AddComponent<UnitColors>();
        ++counter.made;
        counter.last = go;
        return go;
    });
}

TEST_F(CharacterCombatTest, DeathWithoutClipRemovesTheUnitOnce) {
    Counted blood, ragdoll;
    RegisterCounted("Game/BloodRedDarker", blood);
    RegisterCounted("Test/Ragdoll", ragdoll, true);
    Character* unit = Spawn(
        {4, 0, 6}, true, [](Character& u) { u.ragdollTemplate = engine::Resources::Load("Test/Ragdoll"); });
    Frame();
    // A reference that turns empty when the object is destroyed; a plain pointer would dangle at
    // the check below.
    engine::Ref<engine::GameObject> body = &unit->gameObject();
    const int32_t killed = BattleOutcome::enemiesKilled;
    // An explosion kills it before its own frame notices the lives.
    unit->lives = -5.0f;
    unit->Death();
    Frame();
    // The frame after Death still finds the lives at -5. A second death there would add 2 here and
    // make two blood effects.
    EXPECT_EQ(BattleOutcome::enemiesKilled, killed + 1);
    EXPECT_FALSE(body);
    EXPECT_EQ(blood.made, 1);
    EXPECT_EQ(ragdoll.made, 1);
    // The blood appears 2 above the unit, which stood at (4, 0, 6).
    EXPECT_EQ(blood.last->transform().position(), engine::Vector3(4, 2, 6));
    EXPECT_TRUE(ragdoll.last->GetComponent<UnitColors>()->IsEnemy);
    // Death must take the unit out of both lists, the transforms and the objects.
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    EXPECT_TRUE(GameModel::EnemyTroopObjects.empty());
}

TEST_F(CharacterCombatTest, DeathWithClipLeavesACorpseForFiveSeconds) {
    Counted blood;
    RegisterCounted("Game/BloodRedDarker", blood);
    Character* unit = Spawn({0, 0, 0}, false, [](Character& u) {
        // A named death clip selects the corpse path: the body stays and plays the clip, with no
        // ragdoll set here.
        u.DEATH = "Die";
        u._animation = u.gameObject().AddComponent<engine::Animation>(std::vector<engine::AnimationClipPtr>{
            engine::MakeClip("Idle", 1.0f, engine::WrapMode::Loop),
            engine::MakeClip("Die", 1.0f, engine::WrapMode::ClampForever)});
    });
    Frame();
    engine::Ref<engine::GameObject> body = &unit->gameObject();
    // Watched apart from the object, since the Character must go at once while its body stays.
    engine::Ref<Character> controller = unit;
    // Still above zero, yet the unit dies in the next frame, so death does not wait for exactly 0.
    unit->lives = 0.5f;
    Frame();
    ASSERT_TRUE(body);
    EXPECT_FALSE(controller);
    EXPECT_TRUE(body->GetComponent<engine::Animation>()->IsPlaying("Die"));
    EXPECT_NE(body->GetComponent<DestroyAfterTime>(), nullptr);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_EQ(blood.made, 1);
    // 4.9 s and then 0.2 s step across the five-second mark, with about a tenth of a second on
    // either side.
    Run(4.9f);
    EXPECT_TRUE(body);
    Run(0.2f);
    EXPECT_FALSE(body);
}

TEST_F(CharacterCombatTest, CorpseIsNoLongerATarget) {
    Character* self = MakeUnit({0, 0, 0}, false);
    Character* dying = Spawn({1, 0, 0}, true, [](Character& u) { u.DEATH = "Die"; });
    Character* other = Spawn({1.5f, 0, 0}, true);
    Frame();
    self->FindNearestTarget();
    // The dying unit, at distance 1, must first be chosen over the one at 1.5; otherwise the last
    // check would pass without any change of target.
    ASSERT_EQ(self->currentTarget.Get(), &dying->transform());
    dying->lives = 0.0f;
    Frame();
    self->FindNearestTarget();
    EXPECT_EQ(self->currentTarget.Get(), &other->transform());
}

class WizardTest : public CharacterCombatTest {
  protected:
    void SetUp() override {
        // Comes first because it clears the resources and navigation; the ground and template
        // below would be lost if they were set up before it.
        CharacterCombatTest::SetUp();
        Ground();
        engine::NavigationSystem::Get().Bake();
        // Makes an unregistered player unit for either side, so the wizard itself has to add the
        // skeleton to a list and, for an enemy wizard, turn it into an enemy.
        engine::Resources::Register("Test/Skeleton", [] {
            return &MakeUnit({0, 0, 0}, false, [](Character& u) {
                        u.UnitType = UnitType::Skeleton;
                    })->gameObject();
        });
    }
    static Character* Wizard(bool enemy) {
        Character* wizard = Spawn({0, 0, 0}, enemy, [](Character& u) {
            u.wizard = true;
            u.skeleton = engine::Resources::Load("Test/Skeleton");
            // Four skeletons make a round, and the 10 s wait outlasts the 7 s that the longest
            // test runs, so no second round mixes in.
            u.skeletonAmount = 4;
            u.newSkeletonsWaitTime = 10.0f;
            auto* at = engine::GameObject::Create("Skeleton spawn", &u.transform());
            at->transform().set_localPosition({0, 0, 2});
            u._skeletonSpawnPos = &at->transform();
        });
        return wizard;
    }
};

TEST_F(WizardTest, SummonsOneSkeletonASecondForFour) {
    // Summoning depends on the frame rate, and SetUp leaves it at 0.
    FrameRate::fps = 60.0f;
    Character* wizard = Wizard(false);
    std::vector<float> times;
    const float dt = 0.01f;
    for (int frame = 0; frame < 700; ++frame) {
        const size_t before = GameModel::PlayerTroops.size();
        Frame(dt);
        // A longer list after the frame means a skeleton has arrived. The wizard is already in the
        // list, so it adds no time of its own.
        if (GameModel::PlayerTroops.size() > before) times.push_back(frame * dt);
    }
    ASSERT_EQ(times.size(), 4u);
    // The tolerance of 0.02 s is two frames of 0.01 s.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 1.0f, 0.02f);
    EXPECT_FALSE(wizard->isSummoning);
    engine::Transform* skeleton = GameModel::PlayerTroops.back().Get();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->localScale(), engine::Vector3(1.7f, 1.7f, 1.7f));
    // The spawn point lies 2 ahead of the wizard at the origin, and with no enemy about the
    // skeleton has stayed there.
    EXPECT_NEAR(skeleton->position().z, 2.0f, 0.05f);
    EXPECT_EQ(skeleton->gameObject().GetComponent<Character>()->behaviourAction, &Character::AttackTick);
}

TEST_F(WizardTest, EnemySkeletonsJoinTheEnemy) {
    FrameRate::fps = 60.0f;
    Wizard(true);
    Run(1.0f);
    // The wizard and its first skeleton; the next one is due a second later.
    ASSERT_EQ(GameModel::EnemyTroops.size(), 2u);
    Character* skeleton = GameModel::EnemyTroops.back()->gameObject().GetComponent<Character>();
    EXPECT_TRUE(skeleton->IsEnemy());
    EXPECT_EQ(skeleton->attackCastleTag, "Player Castle");
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
}

TEST_F(WizardTest, NoSummoningAtFourteenFramesASecond) {
    FrameRate::fps = 14.0f;
    Wizard(false);
    Run(3.0f);
    // Just the wizard: at 60 frames a second, 3 s would have been enough for several skeletons.
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
}

} // namespace
} // namespace pinfolk::test
