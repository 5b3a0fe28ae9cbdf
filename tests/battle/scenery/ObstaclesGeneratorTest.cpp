/*
 * Checks where obstacle rows put their props, when a layout is kept or replaced, and in which
 * scene the tree that holds them is shown. Each generator sits under a root object, and Init can
 * be called on the root or on the generator itself. The level in GameModel decides whether Init
 * does anything: the same level keeps the props, a new one replaces them. Replaced props stay in
 * the tree until the frame ends, so counts depend on whether a frame has run.
 */
#include <vector>

#include "../BattleFixture.h"
#include "battle/ObstaclesGenerator.h"
#include "engine/core/SceneManager.h"

namespace pinfolk::test {
namespace {

class ObstaclesGeneratorTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Scenery draws from a stream of its own; a fixed seed makes the layouts repeatable.
        SceneryRandom().Seed(5);
        prop_.path = "Test prop";
        prop_.build = [] { return engine::GameObject::Create("Prop"); };
    }
    ObstaclesGenerator* Make(int count, const engine::Vector3& at = {10, 3, 40}) {
        engine::GameObject* root = engine::GameObject::Create(kObstaclesGeneratorName);
        root->AddComponent<ObstacleGeneratorRoot>();
        engine::GameObject* go = engine::GameObject::Create("Row", &root->transform());
        go->transform().set_position(at);
        auto* g = go->AddComponent<ObstaclesGenerator>();
        g->Count = count;
        g->ZDistMax = 12;
        // The generator holds a pointer to the fixture's prop, which must therefore outlive any
        // call to Init.
        g->_obstacleTemplates = {&prop_};
        return g;
    }
    static std::vector<engine::Vector3> Props(const ObstaclesGenerator& g) {
        std::vector<engine::Vector3> out;
        // Skips props already marked for destruction, which remain children until the end of the
        // frame and would be counted beside their replacements.
        for (engine::Transform* c : g.transform().children())
            if (!c->gameObject().IsBeingDestroyed()) out.push_back(c->position());
        return out;
    }
    static void Frame() { engine::World::Get().Frame(1.0f / 60.0f); }
    engine::Prefab prop_;
};

// The rows' reach, replays at one level keeping the layout, a new level replacing it, and the battle's
// stream left alone.
TEST_F(ObstaclesGeneratorTest, RowsFollowTheirFormulaAndALevelKeepsItsLayout) {
    GameModel::SetLevel(7);
    ObstaclesGenerator* g = Make(6);
    // The draw after Init can match this one only if the stream also stands at the start of seed
    // 1234 here. Nothing earlier in the test may therefore draw from engine::Random.
    const uint64_t before = static_cast<uint64_t>(engine::Random::Range(0, 1 << 30));
    engine::Random::InitState(1234);
    g->GetComponentInParent<ObstacleGeneratorRoot>()->Init();
    const std::vector<engine::Vector3> first = Props(*g);
    // Six from Count on the plus side, then the ten of the minus side.
    ASSERT_EQ(first.size(), 16u);
    for (size_t i = 0; i < first.size(); ++i) {
        // The index restarts at 0 for the minus row. Prop 2 lies 8 to 28 to the right of the
        // generator, and prop 8, also with n at 2, lies 13 to 33 to the left.
        const float n = static_cast<float>(i < 6 ? i : i - 6);
        const float dx = first[i].x - 10.0f;
        if (i < 6) {
            EXPECT_GE(dx, 4.0f * n - 1e-3f) << i;
            EXPECT_LE(dx, 14.0f * n + 1e-3f) << i;
        } else {
            EXPECT_LE(dx, -(4.0f * n + 5.0f) + 1e-3f) << i;
            EXPECT_GE(dx, -(14.0f * n + 5.0f) - 1e-3f) << i;
        }
        EXPECT_GE(first[i].z, 40.0f);
        EXPECT_LE(first[i].z, 52.0f);
        EXPECT_FLOAT_EQ(first[i].y, 3.0f);
    }
    EXPECT_EQ(static_cast<uint64_t>(engine::Random::Range(0, 1 << 30)), before)
        << "the battle's stream moved";

    // Its own start and a second Init at the same level lay out nothing new.
    Frame();
    g->Init();
    EXPECT_EQ(Props(*g), first);
    GameModel::SetLevel(8);
    g->Init();
    const std::vector<engine::Vector3> next = Props(*g);
    ASSERT_EQ(next.size(), 16u);
    EXPECT_NE(next, first);
    Frame();
    EXPECT_EQ(g->transform().children().size(), 16u) << "the old props go at the end of the frame";
}

TEST_F(ObstaclesGeneratorTest, NoPlusRowStillLaysTheTenAndSinkingStaysInItsBand) {
    ObstaclesGenerator* g = Make(0);
    g->_translateRandomY = true;
    g->Init();
    const std::vector<engine::Vector3> props = Props(*g);
    ASSERT_EQ(props.size(), 10u);
    for (const engine::Vector3& p : props) {
        // Sinking takes 2 to 4 off the generator's height of 3, leaving 1 to -1.
        EXPECT_LE(p.y, 3.0f - 2.0f);
        EXPECT_GE(p.y, 3.0f - 4.0f);
        EXPECT_LT(p.x, 10.0f - 4.9f);
    }
}

TEST_F(ObstaclesGeneratorTest, AnEmptyTemplateListLaysOutNothing) {
    ObstaclesGenerator* g = Make(5);
    g->_obstacleTemplates.clear();
    g->Init();
    EXPECT_TRUE(Props(*g).empty());
    // The level is recorded even when nothing was laid out.
    EXPECT_EQ(g->lastLevel, GameModel::Level());
}

// The kept tree survives loads, shows in the battle scene only, and is no longer kept once destroyed.
TEST_F(ObstaclesGeneratorTest, TheKeptTreeShowsInTheBattleSceneOnly) {
    engine::SceneManager::Clear();
    engine::SceneManager::Register("Game", [] {});
    engine::SceneManager::Register("Map", [] {});
    ObstaclesGenerator* g = Make(2);
    ObstacleGeneratorRoot* root = g->GetComponentInParent<ObstacleGeneratorRoot>();
    // The root is already the kept one before any frame has run.
    ASSERT_EQ(ObstacleGeneratorRoot::Kept(), root);
    engine::World::Get().LoadSceneNow("Map");
    ASSERT_EQ(ObstacleGeneratorRoot::Kept(), root);
    EXPECT_FALSE(root->gameObject().activeSelf());
    engine::World::Get().LoadSceneNow("Game");
    EXPECT_TRUE(root->gameObject().activeSelf());
    engine::Destroy(&root->gameObject());
    // Destroy takes effect within the frame, so the kept pointer is checked after it.
    Frame();
    EXPECT_EQ(ObstacleGeneratorRoot::Kept(), nullptr);
    engine::SceneManager::Clear();
}

} // namespace
} // namespace pinfolk::test
