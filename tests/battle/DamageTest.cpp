/*
 * Drives units through scripted blows and checks when damage lands, how much it takes and how
 * often a death is counted. Inside Frame(), blows struck by AttackTick wait until the scripts have
 * acted, so both sides of an exchange can kill; a TakeDamage call made between frames changes
 * lives before it returns. The tests read the results from the units' lives, the troop lists in
 * GameModel and the running kill count in BattleOutcome.
 */
#include "BattleFixture.h"

#include "battle/Castle.h"
#include "battle/Damage.h"
#include "model/BattleOutcome.h"

namespace pinfolk::test {
namespace {

class DamageTest : public BattleFixture {};

// Two units one blow from death, each fighting the other in reach; `enemyFirst` creates (and so updates)
// the enemy's unit before the player's.
TEST_F(DamageTest, TwoUnitsThatKillEachOtherInOneFrameBothFallWhicheverActsFirst) {
    for (const bool enemyFirst : {false, true}) {
        SCOPED_TRACE(enemyFirst ? "enemy acts first" : "player acts first");
        // World and model are both emptied for the second order, so no unit or list entry of the
        // first round takes part in it.
        engine::World::Reset();
        ClearModel();
        Character* first = Spawn({0, 0, 0}, enemyFirst);
        Character* second = Spawn({1, 0, 0}, !enemyFirst);
        Frame();
        const int32_t killed = BattleOutcome::enemiesKilled;
        for (Character* unit : {first, second}) {
            // A blow of 1 leaves 0.5 lives, which already counts as dead: the threshold lies above
            // zero. The fields are set after the first frame, so nothing that frame does to a new
            // unit can overwrite them.
            unit->lives = 1.5f;
            unit->behaviourAction = &Character::AttackTick;
        }
        first->currentTarget = &second->transform();
        second->currentTarget = &first->transform();
        // The bodies are destroyed during the frame, so raw pointers would dangle afterwards; a
        // Ref turns false instead.
        const engine::Ref<engine::GameObject> firstBody = &first->gameObject();
        const engine::Ref<engine::GameObject> secondBody = &second->gameObject();
        Frame(0.1f); // one blow of 10 × 0.1 each, before the first think step
        EXPECT_FALSE(firstBody);
        EXPECT_FALSE(secondBody);
        EXPECT_TRUE(GameModel::PlayerTroops.empty());
        EXPECT_TRUE(GameModel::EnemyTroops.empty());
        EXPECT_EQ(BattleOutcome::enemiesKilled, killed + 1) << "one kill, raised once";
    }
}

// Reads the victim's lives in its Update, after the attacker's.
struct LivesProbe : engine::Behaviour {
    Character* victim = nullptr;
    float seen = 0.0f;
    void Update() override { seen = victim->lives; }
};

TEST_F(DamageTest, BlowsOfAFrameLandAfterEveryScriptHasActed) {
    Character* attacker = MakeUnit({0, 0, 0}, false);
    Character* victim = Spawn({1, 0, 0}, true);
    // The probe sits on the unit created second. If the blow were applied as it is struck, the
    // probe would read 99 instead of 100.
    auto* probe = victim->gameObject().AddComponent<LivesProbe>();
    probe->victim = victim;
    Frame();
    attacker->behaviourAction = &Character::AttackTick;
    attacker->currentTarget = &victim->transform();
    Frame(0.1f);
    EXPECT_FLOAT_EQ(probe->seen, 100.0f) << "a script later in the frame sees the lives the frame began with";
    EXPECT_FLOAT_EQ(victim->lives, 99.0f);
    EXPECT_EQ(Damage::Pending(), 0u);
}

// One kind of blow and the lives a giant with 100 should have left after a blow of 10.
struct KindCase {
    DamageKind kind;
    float lives;
};

TEST_F(DamageTest, OnlyAUnitsBlowInReachIsScaledByItsFactorAndABlowOutsideAFrameLandsAtOnce) {
    Character* attacker = MakeUnit({0, 0, 0}, false, [](Character& u) {
        // The factor doubles this attacker's blows against giants: Melee takes 10 × 2 = 20 and
        // leaves 80, while the other kinds take the plain 10 and leave 90.
        u._unitDamageFactors.dictionary->emplace(UnitType::Giant, 2.0f);
    });
    const KindCase cases[] = {{DamageKind::Melee, 80.0f}, {DamageKind::LegacyMelee, 90.0f},
                              {DamageKind::Arrow, 90.0f}, {DamageKind::EnergyBall, 90.0f},
                              {DamageKind::Blast, 90.0f}, {DamageKind::Bomb, 90.0f}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Character* giant = Spawn({1, 0, 0}, true, [](Character& u) { u.UnitType = UnitType::Giant; });
        // TakeDamage returns the lives really taken, after scaling: 20 for Melee, not the 10
        // passed in. Each case spawns a new giant, so damage does not add up across kinds.
        EXPECT_FLOAT_EQ(giant->TakeDamage(attacker, 10.0f, c.kind), 100.0f - c.lives);
        EXPECT_FLOAT_EQ(giant->lives, c.lives);
    }
}

TEST_F(DamageTest, ABlowThatKillsOutsideAFrameRaisesTheDeathAtOnceAndACorpseTakesNoMore) {
    Character* unit = Spawn({0, 0, 0}, true, [](Character& u) { u.DEATH = "Die"; });
    auto* piece = engine::GameObject::Create("Wall")->AddComponent<Castle>();
    const int32_t killed = BattleOutcome::enemiesKilled;
    unit->TakeDamage(nullptr, 99.5f, DamageKind::Blast);
    EXPECT_TRUE(unit->IsDead());
    EXPECT_EQ(BattleOutcome::enemiesKilled, killed + 1);
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    unit->TakeDamage(nullptr, 10.0f, DamageKind::Blast);
    // The second blow is ignored altogether: lives stay at 100 - 99.5 = 0.5 rather than falling to
    // -9.5, and the kill is not counted again.
    EXPECT_FLOAT_EQ(unit->lives, 0.5f);
    EXPECT_EQ(BattleOutcome::enemiesKilled, killed + 1);
    // A dead attacker does not void a blow on a castle piece, which still drops by 30 to 70.
    piece->TakeDamage(unit, 30.0f);
    EXPECT_FLOAT_EQ(piece->lives, 70.0f);
}

} // namespace
} // namespace pinfolk::test
