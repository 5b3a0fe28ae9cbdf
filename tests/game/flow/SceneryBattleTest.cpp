#include <algorithm>

#include "FlowFixture.h"
#include "battle/Character.h"
#include "battle/ObstaclesGenerator.h"
#include "battle/UnitsRegistry.h"
#include "content/BiomeData.h"
#include "content/Scenery.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Image.h"
#include "ui/MinimapView.h"
#include "ui/TerrainVisuals.h"

namespace pinfolk::test {
namespace {

// The battle scene with the real armies and the biome scenery.
class SceneryBattleTest : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The real armies again: their random units come from the biome's pool.
        ASSERT_TRUE(RegisterBattlefieldContent());
        ASSERT_TRUE(RegisterSceneryContent());
    }

    struct Result {
        bool victory = false;
        int32_t kills = 0;
        int frames = 0;
        size_t playerLeft = 0, enemyLeft = 0;
        bool operator==(const Result&) const = default;
    };

    // A battle at `level` from the same seed: soldiers against the level's army, to its end.
    Result Fight(int32_t level, bool scenery) {
        ResetWorld();
        ClearStatics();
        engine::Random::InitState(77);
        GameModel::SetLevel(level);
        // A first start would draw the easy mode from the battle's stream.
        GameModel::SetEasyModeSet(true);
        GameModel::SetEasyModePref(false);
        LoadGame([scenery, level](Manager&) {
            if (scenery) return;
            if (auto* terrain = engine::FindObjectOfType<TerrainVisuals>())
                engine::DestroyImmediate(&terrain->gameObject());
            // The biome (and so the enemy's pool) stays: only the scenery and its draws go.
            GameModel::Biome = TerrainVisuals::BiomeForLevel(level, true);
        });
        Seconds(1.0f);
        PlaceUnits(1, 30);
        Tap("Play button");
        Result r;
        for (; r.frames < 60 * 240 && !Active("Victory panel") && !Active("Game over panel"); ++r.frames)
            engine::World::Get().Frame(kDt);
        r.victory = Active("Victory panel");
        r.kills = BattleOutcome::enemiesKilled;
        r.playerLeft = LiveUnits(GameModel::PlayerTroops);
        r.enemyLeft = LiveUnits(GameModel::EnemyTroops);
        return r;
    }
};

// A store at level 50 gives the alien biome: its ground, fog and obstacles, which the navigation mesh carves
// round, and enemy random units from the alien pool.
TEST_F(SceneryBattleTest, AHighLevelGivesItsBiomeItsObstaclesAndItsEnemyPool) {
    GameModel::SetLevel(50);
    StartPlacement();
    EXPECT_EQ(GameModel::Biome, TerrainBiome::Alien);
    // The land turned under the field; the walkable ground, the castles and the grid stayed.
    auto* terrain = engine::FindObjectOfType<TerrainVisuals>();
    ASSERT_NE(terrain, nullptr);
    const engine::Vector3 landRight = terrain->transform().right();
    EXPECT_NEAR(landRight.x, std::cos(TerrainVisuals::terrainRotation * engine::math::kDeg2Rad), 1e-3f);
    for (const char* name : {"Battle ground", "FormationButtons", "Keep"}) {
        engine::GameObject* go = FindAny(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_NEAR(go->transform().right().x, 1.0f, 1e-4f) << name;
    }
    const BiomeCatalog& catalog = *SceneryCatalog();
    EXPECT_EQ(engine::RenderSettings::fogColor, catalog.style(TerrainBiome::Alien).fog);
    ObstacleGeneratorRoot* root = ObstacleGeneratorRoot::Kept();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->BackgroundType, TerrainBiome::Alien);
    EXPECT_TRUE(root->gameObject().dontDestroyOnLoad());
    engine::GameObject* field = nullptr;
    for (engine::Transform* child : root->transform().children())
        if (child->gameObject().name() == "Field obstacles") field = &child->gameObject();
    ASSERT_NE(field, nullptr);
    const auto obstacles = field->GetComponentsInChildren<engine::NavMeshObstacle>();
    EXPECT_EQ(obstacles.size(), static_cast<size_t>(catalog.look(TerrainBiome::Alien).obstacleCount + 10));
    // On the field's far side, between the castles.
    for (const engine::NavMeshObstacle* o : obstacles) {
        const engine::Vector3 p = o->transform().position();
        EXPECT_GT(p.x, -135.0f);
        EXPECT_LT(p.x, 135.0f);
        EXPECT_GT(p.z, 30.0f);
        EXPECT_LT(p.z, battlefield::kHalfDepth);
    }

    PlaceUnits(1, 10);
    Tap("Play button");
    Seconds(0.5f);
    int fromAlienPool = 0;
    for (const auto& unit : GameModel::EnemyTroops)
        if (engine::Transform* t = unit.Get())
            if (const auto* c = t->gameObject().GetComponent<Character>()) {
                const auto in = [&](const std::vector<UnitType>& pool) {
                    return std::find(pool.begin(), pool.end(), c->UnitType) != pool.end();
                };
                if (in(UnitsRegistry::AlienUnits) && !in(UnitsRegistry::DefaultUnits)) ++fromAlienPool;
            }
    EXPECT_GT(fromAlienPool, 0);
}

// The scenery draws from its own stream: the same seed fights the same battle with it and without it.
TEST_F(SceneryBattleTest, TheSameSeedGivesTheSameBattleWithAndWithoutScenery) {
    const Result with = Fight(50, true);
    ASSERT_NE(ObstacleGeneratorRoot::Kept(), nullptr);
    const Result without = Fight(50, false);
    ASSERT_EQ(ObstacleGeneratorRoot::Kept(), nullptr);
    EXPECT_LT(with.frames, 60 * 240) << "the battle ends";
    EXPECT_EQ(with, without) << "victory " << with.victory << "/" << without.victory << ", kills "
                             << with.kills << "/" << without.kills << ", frames " << with.frames << "/"
                             << without.frames;
}

// The minimap draws the field from above: the biome's ground, the castles and both armies where they stand.
TEST_F(SceneryBattleTest, TheMinimapShowsTheFieldTheCastlesAndBothArmies) {
    GameModel::SetLevel(27);
    StartPlacement();
    StartBattle(6);
    Tap("Show/hide minimap");
    Frames(2);
    auto* map = engine::FindObjectOfType<MinimapView>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->texture());
    const auto at = [&](const engine::Vector3& world) {
        int x = 0, y = 0;
        EXPECT_TRUE(map->ToTexel(world, x, y));
        return map->texture()->GetPixel(x, y);
    };
    EXPECT_EQ(at({0, 0, -55}), SceneryCatalog()->style(TerrainBiome::Desert).field);
    const engine::Color playerCastle = at({battlefield::kPlayerCastleX, 0, 0});
    EXPECT_GT(playerCastle.b, playerCastle.r) << "the player's castle in blue";
    const engine::Color enemyCastle = at({battlefield::kEnemyCastleX, 0, 0});
    EXPECT_GT(enemyCastle.r, enemyCastle.b) << "the enemy's castle in red";
    for (const auto* list : {&GameModel::PlayerTroops, &GameModel::EnemyTroops}) {
        const engine::Transform* unit = nullptr;
        for (const auto& u : *list)
            if (u) unit = u.Get();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(at(unit->position()),
                  list == &GameModel::PlayerTroops ? map->playerColor : map->enemyColor);
    }
}

// The open page's tab is marked, whichever page is open; the thin texts stand on their backings.
TEST_F(SceneryBattleTest, TheOpenTabIsMarkedAndThinTextsHaveBackings) {
    GameModel::SetLevel(27);
    StartPlacement();
    for (const char* open : {"Projectile", "Melee", "Pistol"}) {
        Tap(std::string("Tab ") + open);
        Frames(1);
        for (const char* tab : {"Melee", "Pistol", "Projectile"})
            EXPECT_EQ(Active((std::string("Open ") + tab).c_str()), std::string(tab) == open)
                << tab << " with " << open << " open";
    }
    for (const char* backing : {"Level backing", "Show/hide units caption backing",
                                "Show/hide minimap caption backing", "Amount of units label"}) {
        engine::GameObject* go = FindAny(backing);
        ASSERT_NE(go, nullptr) << backing;
        const auto* image = go->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << backing;
        EXPECT_GT(image->color().a, 0.4f) << backing;
        EXPECT_FALSE(image->raycastTarget()) << backing << " takes no taps";
    }
    // "NEW"'s backing goes and comes with it.
    engine::GameObject* mark = FindAny("New features");
    ASSERT_NE(mark, nullptr);
    for (bool shown : {true, false}) {
        mark->SetActive(shown);
        Frames(1);
        EXPECT_EQ(Active("New features backing"), shown);
    }
}

} // namespace
} // namespace pinfolk::test
