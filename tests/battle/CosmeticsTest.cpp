/*
 * Checks the components that dress up battle objects: random weapons, scales, meshes and flips,
 * trailing tail segments, facing by movement and animator speed. Most tests build bare objects,
 * fill in a component's public fields, let Frame or Run start and update it, and then read back
 * transforms, sprites or the animator. Two pieces of shared state matter: the engine::Random
 * stream, which random looks have to leave alone, and the static flag
 * BattleOutcome::game1SecPassed, which holds back the looks that follow an agent's walk.
 */
#include "BattleFixture.h"

#include <memory>

#include "battle/Cosmetics.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"

namespace pinfolk::test {
namespace {

class CosmeticsTest : public BattleFixture {
  protected:
    // The flag is static and would carry over into the next test, so it is cleared both before and
    // after each one.
    void SetUp() override {
        BattleFixture::SetUp();
        BattleOutcome::game1SecPassed = false;
    }
    void TearDown() override {
        BattleOutcome::game1SecPassed = false;
        BattleFixture::TearDown();
    }
};

TEST_F(CosmeticsTest, RandomLooksNeverDrawFromTheBattleStream) {
    engine::Random::InitState(99);
    const float expected = engine::Random::value();
    // Seeding again rewinds the stream. Were one of the forty components below to draw from it,
    // the final value would come from later in the sequence and differ from expected.
    engine::Random::InitState(99);
    engine::Resources::Register("Test/Weapon", [] { return engine::GameObject::Create("Weapon"); });
    for (int i = 0; i < 10; ++i) {
        auto* go = engine::GameObject::Create("Dressed");
        go->AddComponent<AddRandomMeleeWeaponTemplates>()->_templates = {
            engine::Resources::Load("Test/Weapon")};
        go->AddComponent<SetRandomScale>()->_maxScale = 2.0f;
        go->AddComponent<RandomFlipX>();
        go->AddComponent<DestroyRandom>();
    }
    Frame();
    EXPECT_EQ(engine::Random::value(), expected);
}

TEST_F(CosmeticsTest, WeaponIsAChildScaledAndUnturned) {
    engine::Resources::Register("Test/Axe", [] {
        auto* go = engine::GameObject::Create("Axe");
        go->transform().set_localScale({1, 2, 1});
        go->transform().set_eulerAngles({0, 45, 0});
        return go;
    });
    auto* unit = engine::GameObject::Create("Unit");
    unit->transform().set_position({3, 0, 0});
    auto* add = unit->AddComponent<AddRandomMeleeWeaponTemplates>();
    add->_templates = {engine::Resources::Load("Test/Axe")};
    add->_scaleMultiplier = 1.5f;
    auto* empty = engine::GameObject::Create("Bare")->AddComponent<AddRandomMeleeWeaponTemplates>();
    Frame();
    engine::Transform* axe = unit->transform().Find("Axe");
    ASSERT_TRUE(axe);
    // The template's height of 2 times the multiplier of 1.5 gives 3, while the template's own
    // turn of 45 degrees is dropped.
    EXPECT_FLOAT_EQ(axe->localScale().y, 3.0f);
    EXPECT_EQ(axe->localRotation(), engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(empty->transform().childCount(), 0);
}

TEST_F(CosmeticsTest, TailSegmentsJumpOneAtATimeAndGoWithTheirHead) {
    auto* main = engine::GameObject::Create("Tail main")->AddComponent<EnemyTailMain>();
    auto* head = engine::GameObject::Create("Head");
    std::vector<EnemyTail*> segments;
    engine::Transform* ahead = &head->transform();
    for (int i = 0; i < 3; ++i) {
        auto* go = engine::GameObject::Create("Segment", &head->transform());
        auto* tail = go->AddComponent<EnemyTail>();
        tail->_head = ahead;
        tail->_tailMain = main;
        segments.push_back(tail);
        ahead = &go->transform();
    }
    Frame();
    // The segments are created as children of the head but have to detach, or the move below would
    // carry them along at once.
    EXPECT_EQ(segments[0]->transform().parent(), nullptr);
    head->transform().set_position({10, 0, 0});
    // The first step falls after 0.1 s and by 0.2 s. By then the first segment has jumped the
    // whole 10 units, while the second is still at 0 and has to wait for a later step.
    Run(0.1f);
    EXPECT_EQ(segments[0]->transform().position().x, 0.0f);
    Run(0.1f);
    EXPECT_EQ(segments[0]->transform().position().x, 10.0f);
    EXPECT_EQ(segments[1]->transform().position().x, 0.0f);

    engine::Ref<EnemyTail> first = segments[0], second = segments[1], third = segments[2];
    // A segment goes once the one it follows is gone, so the destruction passes down the chain at
    // one segment a frame.
    engine::DestroyImmediate(head);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    Frame();
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    Frame();
    EXPECT_FALSE(third);
}

TEST_F(CosmeticsTest, LooksFollowTheWalkOnlyAfterTheFirstSecond) {
    Ground();
    auto* unit = engine::GameObject::Create("Unit");
    auto* agent = unit->AddComponent<engine::NavMeshAgent>();
    auto* sprite = unit->AddComponent<engine::SpriteRenderer>();
    auto* look = unit->AddComponent<HeadLook>();
    look->_agent = agent;
    look->_spriteRenderer = sprite;
    // HeadLook and HeadLookA flip in opposite senses for the same walk, so each gets its own
    // sprite and neither overwrites the other's result.
    auto* mirrored = engine::GameObject::Create("Other")->AddComponent<engine::SpriteRenderer>();
    auto* lookA = unit->AddComponent<HeadLookA>();
    lookA->_agent = agent;
    lookA->_spriteRenderer = mirrored;
    auto* body = engine::GameObject::Create("Body", &unit->transform());
    body->AddComponent<ObjectLookLR>()->_agent = agent;
    Frame();
    agent->SetDestination({20, 0, 0});
    // The agent already has a destination here, but the flag is still false, so nothing may turn
    // yet.
    Frame();
    EXPECT_FALSE(sprite->flipX);
    EXPECT_FALSE(mirrored->flipX);
    EXPECT_EQ(body->transform().localScale(), engine::Vector3(1, 1, 1));
    BattleOutcome::game1SecPassed = true;
    Frame();
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FALSE(mirrored->flipX);
    EXPECT_EQ(body->transform().localScale(), engine::Vector3(-1, 1, 1));
    agent->SetDestination({-20, 0, 0});
    Frame();
    EXPECT_FALSE(sprite->flipX);
    EXPECT_TRUE(mirrored->flipX);
    EXPECT_EQ(body->transform().localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(CosmeticsTest, OrientationFacesWhereThePartCameFromAndKeepsItWhenStill) {
    auto* unit = engine::GameObject::Create("Unit");
    auto* part = engine::GameObject::Create("Sprite", &unit->transform());
    auto* orient = unit->AddComponent<OrientOnDirection>();
    orient->_objectToOrient = &part->transform();
    Frame();
    EXPECT_EQ(part->transform().rotation(), engine::Quaternion(1, 0, 0, 0));
    unit->transform().set_position({0, 0, 5});
    Run(0.15f);
    // The unit moved towards +z, so a part that looks back along the path has its forward at -z.
    EXPECT_NEAR(part->transform().forward().z, -1.0f, 1e-4f);
    // Standing still yields no direction, so the last one has to stay in place.
    Run(0.5f);
    EXPECT_NEAR(part->transform().forward().z, -1.0f, 1e-4f);
}

TEST_F(CosmeticsTest, RandomScaleMeshAndFlipBounds) {
    // The limit itself is kept: a roll of exactly 0.5 leaves the object, and anything above
    // removes it.
    EXPECT_FALSE(DestroyRandom::Removes(0.5f));
    EXPECT_TRUE(DestroyRandom::Removes(0.5001f));
    auto* plain = engine::GameObject::Create("Plain");
    plain->AddComponent<SetRandomScale>();
    auto* ranged = engine::GameObject::Create("Ranged");
    auto* scale = ranged->AddComponent<SetRandomScale>();
    scale->_minScale = 0.5f;
    scale->_maxScale = 0.8f;
    auto* meshed = engine::GameObject::Create("Meshed");
    auto* filter = meshed->AddComponent<engine::MeshFilter>();
    meshed->AddComponent<SetRandomMesh>()->_meshFilter = filter;
    Frame();
    EXPECT_EQ(plain->transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_GE(ranged->transform().localScale().x, 0.5f);
    EXPECT_LE(ranged->transform().localScale().x, 0.8f);
    EXPECT_EQ(filter->sharedMesh(), nullptr);

    int flipped = 0;
    for (int i = 0; i < 200; ++i) {
        auto* go = engine::GameObject::Create("Flip");
        go->AddComponent<RandomFlipX>();
        Frame();
        flipped += go->transform().localScale().x < 0.0f ? 1 : 0;
    }
    // Even odds give about 100 flips in 200 with a standard deviation near 7, so the limits of 60
    // and 140 lie more than five deviations away and chance alone will hardly fail the test.
    EXPECT_GT(flipped, 60);
    EXPECT_LT(flipped, 140);
}

TEST_F(CosmeticsTest, AnimatorStatePlaysFromItsStartAtItsSpeed) {
    auto controller = std::make_shared<engine::AnimatorController>("Test");
    controller->AddState("Idle", engine::MakeClip("Idle", 1.0f, engine::WrapMode::Loop));
    controller->AddState("Wave", engine::MakeClip("Wave", 1.0f, engine::WrapMode::Loop));
    controller->SetDefaultState("Idle");
    auto* go = engine::GameObject::Create("Waver");
    auto* animator = go->AddComponent<engine::Animator>(controller);
    auto* speed = go->AddComponent<SetAnimatorAnimationSpeed>();
    speed->_animator = animator;
    speed->_animationName = "Wave";
    speed->_speed = 2.0f;
    Frame();
    // Idle is the default state, so finding Wave here shows that the component started it.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    EXPECT_FLOAT_EQ(animator->speed(), 2.0f);
}

} // namespace
} // namespace pinfolk::test
