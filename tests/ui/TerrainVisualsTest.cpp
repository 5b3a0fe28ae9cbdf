/*
 * Checks how a level number becomes a biome and how that biome dresses the terrain with a ground
 * material, a fog colour, a turn and a generator tree. Start() sets the level, builds a pivot and
 * runs one frame, in which the component does its work. The outcome is read from the component and
 * from shared state in GameModel, RenderSettings and ObstacleGeneratorRoot. That state outlives a
 * single pivot, so repeated Start() calls in one test act like successive levels, and the fixture
 * resets between tests.
 */
#include <gtest/gtest.h>

#include "battle/ObstaclesGenerator.h"
#include "content/GameGlobals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "model/GameModel.h"
#include "ui/TerrainVisuals.h"

namespace pinfolk {
namespace {

class TerrainVisualsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::World::Reset();
        engine::Resources::Clear();
        ResetGameGlobals(GlobalsScope::Run);
        engine::PlayerPrefs::Close(); // an in-memory store
        GameModel::SetAddedFeatures(true);
        // A fixed seed makes the random draws the same on each run, so the tests that depend on
        // them give repeatable results.
        SceneryRandom().Seed(9);
        for (int i = 0; i < kBiomeCount; ++i) {
            const auto biome = static_cast<TerrainBiome>(i);
            // Stands in for the real generator trees: a bare object that carries its biome, with
            // `built` counting how many were made. The function captures the fixture, so TearDown
            // has to clear the resources before the fixture goes.
            engine::Resources::Register(
                "Game/ObstaclesGenerator" + std::string(BiomeName(biome)), [this, biome] {
                    ++built;
                    engine::GameObject* root = engine::GameObject::Create("Tree");
                    root->AddComponent<ObstacleGeneratorRoot>()->BackgroundType = biome;
                    return root;
                });
        }
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Resources::Clear();
        ResetGameGlobals(GlobalsScope::Run);
        engine::Log::SetQuiet(false);
    }
    // A terrain pivot with five ground styles and one renderer, started at `level`.
    TerrainVisuals* Start(int level) {
        GameModel::SetLevel(level);
        engine::GameObject* pivot = engine::GameObject::Create("Terrain");
        // Tilting by -90 degrees about x turns the pivot's forward axis straight up, which is why
        // the tests read forward() as the land's upward direction.
        pivot->transform().set_eulerAngles({-90, 0, 0});
        auto* v = pivot->AddComponent<TerrainVisuals>();
        v->_material = engine::Material::Create({0.3f, 0.6f, 0.2f, 1});
        for (int s = 0; s < kGroundStyleCount; ++s) {
            // The red part differs per style here, and the green part does so for the fog, so a
            // wrong style can be told from the right one: style 2 has fog green 0.2.
            v->_groundMaterials.push_back(engine::Material::Create({0.1f * s, 0, 0, 1}));
            v->_fogColors.push_back({0, 0.1f * s, 0, 1});
        }
        engine::GameObject* land = engine::GameObject::Create("Land", &pivot->transform());
        v->_terrainRenderers.emplace_back(land->AddComponent<engine::MeshRenderer>());
        // The fields have to be filled in before this frame, because the component starts in it
        // and applies the style at once.
        engine::World::Get().Frame(1.0f / 60.0f);
        return v;
    }
    int built = 0;
};

// Each range is tried at its first and last level, so a limit that is off by one fails: 14 is
// still Forest and 15 is already Ice. Without the added features, even level 150 stays Forest.
TEST_F(TerrainVisualsTest, TheBiomeFollowsTheLevelTable) {
    struct Case {
        int level;
        bool addedFeatures;
        TerrainBiome biome;
    } cases[] = {
        {1, true, TerrainBiome::Forest},     {14, true, TerrainBiome::Forest},
        {15, true, TerrainBiome::Ice},       {24, true, TerrainBiome::Ice},
        {25, true, TerrainBiome::Desert},    {31, true, TerrainBiome::Desert},
        {32, true, TerrainBiome::Rocky},     {44, true, TerrainBiome::Rocky},
        {45, true, TerrainBiome::Alien},     {64, true, TerrainBiome::Alien},
        {65, true, TerrainBiome::IceSpikes}, {84, true, TerrainBiome::IceSpikes},
        {85, true, TerrainBiome::Grass},     {99, true, TerrainBiome::Grass},
        {50, false, TerrainBiome::Forest},   {150, false, TerrainBiome::Forest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerrainVisuals::BiomeForLevel(c.level, c.addedFeatures), c.biome) << c.level;
}

// From level 100 the biome is drawn once per level, in the draw order, and kept for replays of that level.
TEST_F(TerrainVisualsTest, FromLevel100TheDrawIsKeptPerLevel) {
    const TerrainBiome first = TerrainVisuals::BiomeForLevel(120, true);
    // This is a position in the draw order below, not a biome value. That order differs from the
    // level table: a draw of 3 means IceSpikes, and Rocky comes last.
    const int draw = TerrainVisuals::randomBiome;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TerrainVisuals::BiomeForLevel(120, true), first);
    constexpr TerrainBiome kOrder[] = {TerrainBiome::Forest,    TerrainBiome::Ice,   TerrainBiome::Desert,
                                       TerrainBiome::IceSpikes, TerrainBiome::Alien, TerrainBiome::Grass,
                                       TerrainBiome::Rocky};
    EXPECT_EQ(first, kOrder[draw]);
    bool changed = false;
    // A single new draw may repeat the old one by chance, so one change within these 19 levels is
    // enough.
    for (int level = 121; level < 140; ++level) {
        TerrainVisuals::BiomeForLevel(level, true);
        EXPECT_EQ(TerrainVisuals::randomBiomeLevel, level);
        changed = changed || TerrainVisuals::randomBiome != draw;
    }
    EXPECT_TRUE(changed) << "new levels draw again";
}

// The land turns about the upright pivot axis from level 5 on and lies flat whatever the turn; the style's
// material, fog and generator tree follow the biome; a tint nobody set leaves the material alone.
TEST_F(TerrainVisualsTest, StartTurnsFromLevelFiveAndDressesForTheBiome) {
    TerrainVisuals* at4 = Start(4);
    const engine::Vector3 flatUp = at4->transform().forward();
    EXPECT_NEAR(flatUp.y, 1.0f, 1e-4f);
    const engine::Vector3 right4 = at4->transform().right();
    EXPECT_NEAR(right4.x, 1.0f, 1e-4f) << "not turned below level 5";
    EXPECT_EQ(at4->_material->color(), engine::Color(0.3f, 0.6f, 0.2f, 1)) << "no zero tint written";
    // Destroyed at once, so the first terrain is gone before the second one starts.
    engine::DestroyImmediate(&at4->gameObject());

    // Cleared so that the turn read below comes from the second start.
    TerrainVisuals::terrainRotation = 0;
    TerrainVisuals* at5 = Start(30);
    EXPECT_NEAR(at5->transform().forward().y, 1.0f, 1e-4f) << "turned about the vertical only";
    const float turn = TerrainVisuals::terrainRotation;
    // Both vectors have length 1, so their dot product is the cosine of the angle between them: a
    // turn of 60 degrees gives 0.5. The direction of the turn is not checked by this.
    const float dot = glm::dot(right4, at5->transform().right());
    EXPECT_NEAR(dot, std::cos(turn * engine::math::kDeg2Rad), 1e-3f);
    EXPECT_EQ(GameModel::Biome, TerrainBiome::Desert);
    // Level 30 is Desert, which uses ground style 2 for both the material and the fog.
    EXPECT_EQ(at5->_terrainRenderers[0]->sharedMaterial(), at5->_groundMaterials[2]);
    EXPECT_EQ(engine::RenderSettings::fogColor, at5->_fogColors[2]);
    ASSERT_NE(ObstacleGeneratorRoot::Kept(), nullptr);
    EXPECT_EQ(ObstacleGeneratorRoot::Kept()->BackgroundType, TerrainBiome::Desert);
    EXPECT_EQ(ObstacleGeneratorRoot::Kept()->gameObject().name(), kObstaclesGeneratorName);
}

// The same biome keeps its tree; Ice to IceSpikes keeps the ground style but replaces the tree.
TEST_F(TerrainVisualsTest, TheTreeIsReplacedOnlyWhenTheBiomeChanges) {
    Start(16);
    // A handle: the replaced tree is freed, and must read as gone rather than be read.
    const engine::Ref<ObstacleGeneratorRoot> ice = ObstacleGeneratorRoot::Kept();
    ASSERT_TRUE(ice);
    // Levels 16 and 20 both lie in the Ice range, so the tree must be the same object and the
    // builder must not run again.
    Start(20);
    EXPECT_EQ(ObstacleGeneratorRoot::Kept(), ice.Get());
    EXPECT_EQ(built, 1);
    TerrainVisuals* spikes = Start(70);
    EXPECT_EQ(GameModel::Biome, TerrainBiome::IceSpikes);
    EXPECT_EQ(built, 2);
    EXPECT_NE(ObstacleGeneratorRoot::Kept(), ice.Get());
    // Either outcome will do: the old tree may be freed already or still be waiting for its
    // destruction.
    EXPECT_TRUE(!ice || ice->gameObject().IsBeingDestroyed());
    // IceSpikes shares ground style 1 with Ice, so only the tree tells the two apart here.
    EXPECT_EQ(spikes->_terrainRenderers[0]->sharedMaterial(), spikes->_groundMaterials[1]);
}

TEST_F(TerrainVisualsTest, AStyleWithoutAnEntryChangesNothing) {
    TerrainVisuals* v = Start(1);
    const engine::Color fog = engine::RenderSettings::fogColor;
    // Style 4 now has a material but no fog colour. Neither may be applied then, since taking just
    // the material would leave the ground and the fog out of step.
    v->_fogColors.pop_back();
    v->ApplyGroundStyle(4);
    v->ApplyGroundStyle(-1);
    EXPECT_EQ(engine::RenderSettings::fogColor, fog);
    // Level 1 is Forest, so the renderer must still have the material of style 0.
    EXPECT_EQ(v->_terrainRenderers[0]->sharedMaterial(), v->_groundMaterials[0]);
}

} // namespace
} // namespace pinfolk
