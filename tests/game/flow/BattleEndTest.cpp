/*
 * Plays battles in the real game scene to their end and checks what victory, defeat, surrender,
 * pause and restart leave behind. Tests that need a fixed location and level call StartLocation,
 * which sets both before the scene loads, then places soldiers and presses play. They force an
 * outcome by changing lives or destroying units, then step frames until the expected panel, scene
 * or controller appears. Results are read from static state shared with the game: BattleOutcome,
 * GameModel, CampaignTable and the Instance pointers. Other tests cover the gold drip, the music,
 * objects found by name and the campaign panel.
 */
#include "FlowFixture.h"

#include <set>

#include "battle/Castle.h"
#include "battle/Character.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/widgets/Image.h"
#include "game/BattleScreenNames.h"
#include "model/BattleOutcome.h"
#include "model/CampaignTable.h"

namespace pinfolk::test {
namespace {

// How a battle ends through the real game scene: what a result earns and how the scene is left.
class BattleEndTest : public FlowFixture {
  protected:
    // Location 0_2 of the campaign at level 10 (eleven enemy soldiers against `soldiers`).
    void StartLocation(int soldiers, const std::function<void(Manager&)>& configure = {}) {
        // The map registered here builds nothing and only counts its loads, so a test can tell
        // that a battle led to it.
        engine::SceneManager::Register("Map", [this] { ++maps_; });
        CampaignTable::InitCampaign();
        GameModel::LocationInfo = CampaignTable::GetLocation(0, 2);
        GameModel::LocationIndex = 2;
        // Test army N holds N + 1 soldiers, so level 10 gives the eleven enemies. The level and
        // the location have to be in place before StartPlacement loads the scene.
        engine::PlayerPrefs::SetInt("LEVEL", 10);
        StartPlacement(configure);
        StartBattle(soldiers);
    }
    static bool Completed() { return CampaignTable::GetLocation(0, 2).IsComplete(); }
    // Several objects can share the tag, so each one is tried, and those without a Castle
    // component are passed over.
    static void SetLives(const char* tag, float lives) {
        for (engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag(tag))
            if (Castle* castle = piece->GetComponent<Castle>()) castle->lives = lives;
    }
    int maps_ = 0;
};

// With a time goal of 3 seconds, a mission that went on counting after the defeat could still be
// won. The test runs the clock past the goal to show that level, stars and completion stay as they
// were.
TEST_F(BattleEndTest, LosingEveryUnitNeverCompletesTheLocation) {
    StartLocation(2, [](Manager& m) { m.timeSeconds = 3; });
    const int stars = CampaignTable::GetZoneStars(0);
    Seconds(1.2f);
    // The lives are set to zero instead of calling KillAll, so the game itself has to notice the
    // deaths.
    for (const auto& unit : GameModel::PlayerTroops)
        if (unit) unit->gameObject().GetComponent<Character>()->lives = 0;
    ASSERT_TRUE(RunUntil([] { return Step() == &GameController::IdleAfterDefeat; }, 0.5f));
    // The mission's time goal passes while the castle still stands.
    ASSERT_TRUE(RunUntil([] { return Manager::Instance->missionTime > 3.2f; }, 2.5f));
    // Two more frames give a late victory the chance to show before the checks.
    Frames(2);
    EXPECT_FALSE(BattleOutcome::victory);
    EXPECT_FALSE(Active("Victory panel"));
    EXPECT_FALSE(Completed());
    EXPECT_EQ(CampaignTable::GetZoneStars(0), stars);
    EXPECT_EQ(GameModel::Level(), 10);
}

TEST_F(BattleEndTest, BothCastlesFallingInOneFrameLosesAndStillCompletesTheLocation) {
    // Destroying the castle is made the mission's goal, so the enemy castle's fall counts as a
    // victory.
    StartLocation(2, [](Manager& m) { m.destroyCastle = true; });
    // Both sides are set to zero before the next frame runs, so one frame finds both castles
    // fallen and raises both outcome flags.
    SetLives("Player Castle", 0.0f);
    SetLives("Enemy Castle", 0.0f);
    Frames(1);
    EXPECT_TRUE(BattleOutcome::gameOver);
    EXPECT_TRUE(BattleOutcome::victory);
    EXPECT_TRUE(Active("Game over panel"));
    // The game over panel is up at once, while the victory panel and the completed location may
    // take up to 1.6 seconds more.
    ASSERT_TRUE(RunUntil([] { return Active("Victory panel"); }, 1.6f));
    EXPECT_TRUE(Completed());
}

TEST_F(BattleEndTest, SurrenderAfterAVictoryChangesNothingAndAPauseStrandsNoEndPanel) {
    StartLocation(2);
    Seconds(1.1f);
    KillAll(GameModel::EnemyTroops, GameModel::EnemyTroopObjects);
    ASSERT_TRUE(RunUntil([] { return BattleOutcome::victory; }, 0.2f));
    // The level rises with the victory itself, before any panel shows, so the later check for 11
    // proves that it is raised only once.
    EXPECT_EQ(GameModel::Level(), 11);
    Tap("Surrender button");
    EXPECT_FALSE(BattleOutcome::gameOver);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Even with the game stopped, the victory shows, completes the location and leads to the map.
    engine::Time::set_timeScale(0.0f);
    // RunUntil counts frames, not scaled game time, so the wait ends even at time scale 0: 2.1
    // seconds are about 126 frames.
    ASSERT_TRUE(RunUntil([] { return Active("Victory panel"); }, 2.1f));
    EXPECT_TRUE(Completed());
    EXPECT_FALSE(Active("Game over panel"));
    ASSERT_TRUE(RunUntil([this] { return maps_ == 1; }, 4.5f));
    EXPECT_EQ(GameModel::Level(), 11);
}

// A defeat brings the battle scene back instead of the map, so the sign of success is a new
// controller after the old one is gone.
TEST_F(BattleEndTest, ADefeatDuringAPauseStillLeads) {
    StartLocation(1);
    Seconds(1.2f);
    // By handle: the reloaded scene's controller may be allocated where the lost one was.
    const engine::Ref<GameController> lost = GameController::Instance;
    KillAll(GameModel::PlayerTroops, GameModel::PlayerTroopObjects);
    Frames(1);
    ASSERT_EQ(Step(), &GameController::IdleAfterDefeat);
    // The pause starts only after the controller has entered its defeat step, so what is tested is
    // the wait that follows.
    engine::Time::set_timeScale(0.0f);
    ASSERT_TRUE(RunUntil([&lost] { return GameController::Instance && !lost; }, 2.6f));
}

TEST_F(BattleEndTest, TheGoldDripDrawsEveryWholeWaitFrom5To10AndGoldFrom5To9) {
    StartPlacement();
    std::set<int> waits, gifts;
    for (int i = 0; i < 300; ++i) {
        const int32_t gold = GameModel::Gold;
        // One frame lasts about 0.0167 seconds, so a timer of 0.001 runs out in the next frame,
        // which pays the gold and draws a new wait.
        Manager::Instance->goldDripTimer = 0.001f;
        Frames(1);
        gifts.insert(GameModel::Gold - gold);
        // Adding 0.5 before the cast rounds to the nearest whole number, so a wait of 7 that has
        // already lost part of a frame, such as 6.99, still counts as 7.
        waits.insert(static_cast<int>(Manager::Instance->goldDripTimer + 0.5f));
    }
    // Comparing whole sets checks both ways: no value lies outside the range, and 300 draws have
    // hit each value in it.
    EXPECT_EQ(gifts, (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(waits, (std::set<int>{5, 6, 7, 8, 9, 10}));
}

TEST_F(BattleEndTest, AReloadKeepsTheSameMusicPlaying) {
    StartPlacement();
    engine::GameObject* music = engine::GameObject::Find("Music");
    ASSERT_TRUE(music);
    // The handle turns false once the object is destroyed, so checking it first also guards the
    // later use of the plain source pointer.
    const engine::Ref<engine::GameObject> kept = music;
    auto* source = music->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source && source->isPlaying());
    for (int reload = 0; reload < 2; ++reload) {
        // The first pass waits in the scene already loaded, the second in the reloaded one, whose
        // start fade must end before units can be placed.
        Seconds(1.0f);
        StartBattle(1);
        GameController* before = GameController::Instance;
        Tap("Pause button");
        Tap("Restart button");
        ASSERT_TRUE(RunUntil([before] { return GameController::Instance != before; }, 0.5f));
        Frames(2);
        ASSERT_TRUE(kept) << "reload " << reload;
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(engine::GameObject::Find("Music"), kept.Get());
        // Counting through all objects catches a second player that a lookup by name, which
        // returns a single object, would hide.
        int players = 0;
        for (engine::GameObject* go : engine::World::Get().Objects())
            players += go->GetComponent<engine::AudioSource>() && go->name() == "Music";
        EXPECT_EQ(players, 1);
        // Adopted by the new scene, so that leaving it for the map ends the music with the scene.
        ASSERT_TRUE(kept->transform().parent());
        EXPECT_EQ(kept->transform().parent()->gameObject().name(), "CreateMusic");
    }
}

// The scene builds every object the manager finds by name, once; a scene without them is named once each.
TEST_F(BattleEndTest, TheSceneHoldsEveryObjectTheManagerFindsByName) {
    LoadGame();
    for (std::string_view name : BattleScreenNames::Found) {
        // Inactive objects count too, since many panels start hidden; objects already being
        // destroyed do not.
        int found = 0;
        for (engine::GameObject* go : engine::World::Get().Objects())
            found += go->name() == name && !go->IsBeingDestroyed();
        EXPECT_EQ(found, 1) << name;
    }
    ASSERT_TRUE(FindAny(BattleScreenNames::Mission));
    EXPECT_TRUE(FindAny(BattleScreenNames::Mission)->transform().Find(BattleScreenNames::MissionText));

    ResetWorld();
    // The capture must exist before the manager is created, or warnings from its start would be
    // missed. Running three frames shows that a missing object is not reported again each frame.
    engine::LogCapture log;
    engine::GameObject::Create("Manager")->AddComponent<Manager>();
    Frames(3);
    for (std::string_view name : BattleScreenNames::Found) {
        int warnings = 0;
        for (const std::string& line : log.Lines())
            warnings += line.find("no object named \"" + std::string(name) + "\"") != std::string::npos;
        EXPECT_EQ(warnings, 1) << name;
    }
}

// What the battle screen's campaign panel shows: castle strengths, their bars, the unit counts and the
// two toggles' labels.
TEST_F(BattleEndTest, TheCampaignPanelShowsTheCastlesTheUnitsAndItsToggles) {
    StartLocation(2);
    auto text = [](const char* name) {
        engine::GameObject* go = FindAny(name);
        engine::Text* t = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text() : std::string("<none>");
    };
    // A missing bar gives -1, which no expected fill matches.
    auto fill = [](const char* name) {
        engine::GameObject* go = FindAny(name);
        engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image ? image->fillAmount() : -1.0f;
    };
    Manager& m = *Manager::Instance;
    ASSERT_GT(m.enemyCastleMax, 0.0f);
    EXPECT_EQ(text("Player castle strength text"), std::to_string(static_cast<int>(m.playerCastleMax)));
    EXPECT_EQ(text("Enemy castle strength text"), std::to_string(static_cast<int>(m.enemyCastleMax)));
    EXPECT_FLOAT_EQ(fill("Enemy castle strength bar"), 1.0f);
    // The counts are the two soldiers placed and the eleven of army 10.
    EXPECT_EQ(text("Amount of units label"), "Player Units: 2  |  Enemy Units: 11  |  Selected Units: 0");

    // Half of every enemy piece gone, one soldier selected, one enemy fallen.
    for (const auto& piece : GameModel::EnemyCastlePieces)
        piece->lives *= 0.5f;
    GameModel::PlayerTroopObjects.front()->GetComponent<Character>()->selected = true;
    engine::Destroy(GameModel::EnemyTroopObjects.front().Get());
    // The panel is read only after frames have run, so that the removal and the new strengths have
    // reached it.
    Frames(2);
    EXPECT_NEAR(fill("Enemy castle strength bar"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(fill("Player castle strength bar"), 1.0f);
    EXPECT_EQ(text("Enemy castle strength text"), std::to_string(static_cast<int>(m.enemyCastleStrength)));
    EXPECT_EQ(text("Amount of units label"), "Player Units: 2  |  Enemy Units: 10  |  Selected Units: 1");

    EXPECT_EQ(text("Show/hide units"), "-");
    // The units toggle starts open with "-", while the minimap toggle below starts closed with
    // "+", so their first taps work in opposite directions.
    Tap("Show/hide units");
    EXPECT_EQ(text("Show/hide units"), "+");
    EXPECT_FALSE(Active("Character panel"));
    Tap("Show/hide units");
    EXPECT_EQ(text("Show/hide units"), "-");
    EXPECT_EQ(text("Show/hide minimap"), "+");
    Tap("Show/hide minimap");
    EXPECT_EQ(text("Show/hide minimap"), "-");
    EXPECT_TRUE(m.minimapShown);
}

} // namespace
} // namespace pinfolk::test
