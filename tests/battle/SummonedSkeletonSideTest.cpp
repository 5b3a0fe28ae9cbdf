/*
 * Checks that a summoned skeleton joins the side of the wizard that called it. SetUp prepares
 * walkable ground and registers a skeleton template; FirstSkeleton then spawns a wizard, lets it
 * summon once and returns the newcomer from that side's troop list. The tests compare its tag and
 * its UnitColors side with the wizard's.
 */
#include "BattleFixture.h"

#include "battle/UnitColors.h"
#include "model/BattleOutcome.h"

namespace pinfolk::test {
namespace {

// Skeletons come from a template tagged as the player's units are; the wizard's side decides what they
// become.
class SummonedSkeletonSideTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Ground();
        // Baking comes after Ground(), since the navigation data is built from what is already in
        // the scene.
        engine::NavigationSystem::Get().Bake();
        engine::Resources::Register("Test/Skeleton", [] {
            Character* skeleton =
                MakeUnit({0, 0, 0}, false, [](Character& u) { u.UnitType = UnitType::Skeleton; });
            skeleton->gameObject().set_tag("Knight");
            skeleton->gameObject().AddComponent<UnitColors>();
            return &skeleton->gameObject();
        });
        FrameRate::fps = 60.0f;
    }

    // A wizard of the given side that has summoned its first skeleton; returns that skeleton.
    static engine::GameObject* FirstSkeleton(bool enemy) {
        Spawn({0, 0, 0}, enemy, [](Character& u) {
            u.wizard = true;
            u.skeleton = engine::Resources::Load("Test/Skeleton");
            u.skeletonAmount = 2;
            // With 10 s between summons and a run of 1 s, only the first of the two skeletons can
            // appear.
            u.newSkeletonsWaitTime = 10.0f;
            auto* at = engine::GameObject::Create("Skeleton spawn", &u.transform());
            at->transform().set_localPosition({0, 0, 2});
            u._skeletonSpawnPos = &at->transform();
        });
        Run(1.0f);
        const GameModel::UnitList& side = enemy ? GameModel::EnemyTroops : GameModel::PlayerTroops;
        // The list should hold the wizard and one skeleton, the newcomer last. A gtest ASSERT
        // cannot be used in a function that returns a value, so a wrong count gives null and the
        // callers assert on that.
        EXPECT_EQ(side.size(), 2u);
        return side.size() == 2 && side.back() ? &side.back()->gameObject() : nullptr;
    }
};

TEST_F(SummonedSkeletonSideTest, AnEnemyWizardsSkeletonIsMarkedAsTheEnemysUnits) {
    engine::GameObject* skeleton = FirstSkeleton(true);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->tag(), "Enemy");
    EXPECT_TRUE(skeleton->GetComponent<UnitColors>()->IsEnemy);
    // The template's tag must be replaced: a skeleton still found under "Knight" would pass for
    // one of the player's units.
    EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag("Knight").empty());
}

TEST_F(SummonedSkeletonSideTest, APlayerWizardsSkeletonStaysThePlayers) {
    engine::GameObject* skeleton = FirstSkeleton(false);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->tag(), "Knight");
    EXPECT_FALSE(skeleton->GetComponent<UnitColors>()->IsEnemy);
}

} // namespace
} // namespace pinfolk::test
