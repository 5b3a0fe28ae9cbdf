/*
 * Tests how the army builder selects troops, places them on cells, spends and adds gold, and
 * switches selection mode. SetUp gives each test an empty world, a preference store in its own
 * directory and two templates; MakeManager then builds the scene around a builder and runs one
 * frame so that it starts. Placement goes through OnSelectUnit and SpawnCharacter, with the
 * results read from GameModel, the cell and objects found by name. Starting selects troop 14 and
 * sets the order to Defend, so tests choose their own troop afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "content/GameGlobals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Cursor.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/Manager.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"

namespace pinfolk {
namespace {

// Sixty frames make one simulated second, so the timed tests do not depend on the real clock.
constexpr float kDt = 1.0f / 60.0f;

// A fresh world and store, a unit template and an army builder with `costs.size()` troops, each with its
// own unit button, and the scene's gold texts.
class CharacterManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::InstallRender({.headless = true});
        engine::World::Reset();
        engine::Resources::Clear();
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("pinfolk-army-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files under the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::DataDir::Set(dir_);
        // A fatal failure here makes the framework skip the test body, though TearDown still runs.
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / "prefs.sqlite3"));
        ResetModel();
        engine::Resources::Register("Test/Unit", [] {
            auto* go = engine::GameObject::Create("Test unit");
            // Three different scales and a turn of 30 degrees let the placement test tell the
            // template's own values from those the builder applies.
            go->transform().set_localScale({1.0f, 1.5f, 0.5f});
            go->transform().set_eulerAngles({0, 30, 0});
            return go;
        });
        engine::Resources::Register("Test/Effect", [] { return engine::GameObject::Create("Test effect"); });
    }
    void TearDown() override {
        // The world goes first, while the store is still open, and the store is closed before its
        // directory is deleted.
        engine::World::Reset();
        ResetModel();
        engine::PlayerPrefs::Close();
        engine::DataDir::Set({});
        std::filesystem::remove_all(dir_);
        engine::Log::SetQuiet(false);
    }
    static void ResetModel() {
        ResetGameGlobals(GlobalsScope::Run);
        // Start must set the order back to Defend.
        GameModel::PlayerOrder = ArmyOrder::Attack;
    }

    // Makes one troop per cost, with indices in the order of `costs`. The returned builder has
    // already started, so its selection is 14 and any gold a test needs is best set afterwards,
    // unless the start itself should see it.
    CharacterManager* MakeManager(const std::vector<int32_t>& costs) {
        // The named texts exist before the builder does, so they are there to be found when it
        // starts.
        auto* gold = engine::GameObject::Create("added gold text");
        gold->AddComponent<engine::RectTransform>();
        gold->AddComponent<engine::Text>();
        engine::GameObject::Create("gold warning");
        auto* go = engine::GameObject::Create("CharacterManager");
        auto* manager = go->AddComponent<CharacterManager>();
        // Filled in after AddComponent but before the first frame, which is when the start code
        // makes use of them.
        manager->newUnitEffect = engine::Resources::Load("Test/Effect");
        manager->cursorTexture = engine::Texture2D::Solid(4, 4, engine::Color::White());
        manager->cursorTexture1 = engine::Texture2D::Solid(4, 4, engine::Color::Red());
        for (size_t i = 0; i < costs.size(); ++i) {
            auto* b = engine::GameObject::Create("Unit button " + std::to_string(i));
            b->AddComponent<engine::RectTransform>();
            b->AddComponent<engine::Image>();
            Troop t;
            t.deployableTroops = engine::Resources::Load("Test/Unit");
            t.troopCosts = costs[i];
            t.button = b->AddComponent<engine::Button>();
            manager->troops.push_back(t);
        }
        Frame();
        return manager;
    }
    // A bare object with a position is all that SpawnCharacter needs as a cell.
    static engine::GameObject* Cell(const engine::Vector3& at) {
        auto* cell = engine::GameObject::Create("Cell");
        cell->transform().set_position(at);
        return cell;
    }
    static void Frame() { engine::World::Get().Frame(kDt); }
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it a quotient that falls just below 90
        // for 1.5 s would be cut to 89.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i)
            Frame();
    }
    // MakeManager creates this object, so after that call a null result means the warning is not
    // showing, not that it was never made.
    static bool WarningShown() { return engine::GameObject::Find("gold warning") != nullptr; }
    static bool PopupShown() { return engine::GameObject::Find("added gold text") != nullptr; }
    // Needs the Image that MakeManager puts on each unit button.
    static engine::Color ButtonColour(const CharacterManager& m, size_t i) {
        return m.troops[i].button->GetComponent<engine::Image>()->color();
    }

    std::filesystem::path dir_;
};

TEST_F(CharacterManagerTest, StartDefendsSelectsTroop14AndSetsTheCursor) {
    int raised = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&raised};
    // Built by hand instead of with MakeManager, whose own frame would start the builder before
    // the counter could subscribe.
    auto* go = engine::GameObject::Create("CharacterManager");
    auto* manager = go->AddComponent<CharacterManager>();
    manager->cursorTexture = engine::Texture2D::Solid(4, 4, engine::Color::White());
    manager->UnitSelectAction.Subscribe(&counter, &Counter::On);
    ASSERT_NE(engine::GameObject::Find("Characters"), nullptr) << "made when the builder wakes";
    Frame();
    EXPECT_EQ(CharacterManager::Instance, manager);
    EXPECT_EQ(GameModel::PlayerOrder, ArmyOrder::Defend);
    EXPECT_EQ(manager->SelectedUnit(), 14);
    // The start selection raises the action once; the later OnSelectUnit brings the count to 2.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(engine::Cursor::current(), manager->cursorTexture);

    manager->OnSelectUnit(3);
    EXPECT_EQ(manager->SelectedUnit(), 3);
    EXPECT_EQ(raised, 2);
}

TEST_F(CharacterManagerTest, PlacingATroopChecksAndSpendsGold) {
    struct Case {
        int32_t gold, cost;
        bool placed;
        int32_t goldAfter;
    };
    // Covers gold above the price, exactly at it and one below it, and a free troop with no gold
    // at all. Equal gold is enough: 45 - 45 leaves 0.
    for (const Case& c :
         {Case{100, 45, true, 55}, Case{45, 45, true, 0}, Case{44, 45, false, 44}, Case{0, 0, true, 0}}) {
        SCOPED_TRACE("gold " + std::to_string(c.gold) + ", cost " + std::to_string(c.cost));
        // Each case needs an empty world and fresh globals, or units and effects from the case
        // before would be counted again.
        engine::World::Reset();
        ResetModel();
        CharacterManager* manager = MakeManager({c.cost});
        manager->OnSelectUnit(0);
        GameModel::Gold = c.gold;
        engine::GameObject* cell = Cell({4, 3, -8});
        manager->SpawnCharacter(*cell);
        EXPECT_EQ(GameModel::Gold, c.goldAfter);
        EXPECT_EQ(GameModel::PlayerTroops.size(), c.placed ? 1u : 0u);
        EXPECT_EQ(cell->activeSelf(), !c.placed) << "a used cell disappears";
        EXPECT_EQ(WarningShown(), !c.placed);
        EXPECT_EQ(engine::GameObject::Find("Test effect") != nullptr, c.placed);
    }
}

TEST_F(CharacterManagerTest, PlacedUnitsAreScaledTurnedAndLowered) {
    // Eleven troops, so that index 9 has a neighbour on each side.
    CharacterManager* manager = MakeManager(std::vector<int32_t>(11, 10));
    struct Case {
        int32_t index;
        float factor;
    };
    // Only troop 9 uses 1.7; 8 and 10 show that the exception does not spread to the indices
    // beside it.
    for (const Case& c : {Case{0, 2.0f}, Case{8, 2.0f}, Case{9, 1.7f}, Case{10, 2.0f}}) {
        SCOPED_TRACE(c.index);
        // Refilled each time because every placement spends the full 10.
        GameModel::Gold = 10;
        manager->OnSelectUnit(c.index);
        manager->SpawnCharacter(*Cell({float(c.index), 3, 2}));
        ASSERT_FALSE(GameModel::PlayerTroops.empty());
        // The newest unit is at the back of the list.
        engine::Transform& unit = *GameModel::PlayerTroops.back();
        // Each axis is multiplied on its own: for troop 9 the height is 1.5 * 1.7 = 2.55.
        EXPECT_NEAR(unit.localScale().x, 1.0f * c.factor, 1e-5f);
        EXPECT_NEAR(unit.localScale().y, 1.5f * c.factor, 1e-5f);
        EXPECT_NEAR(unit.localScale().z, 0.5f * c.factor, 1e-5f);
        // The turn replaces the template's 30 degrees; adding to it would give 120.
        EXPECT_NEAR(unit.eulerAngles().y, 90.0f, 1e-3f);
        EXPECT_NEAR(unit.position().x, float(c.index), 1e-5f);
        // The cell is at height 3 and the unit is set 0.1 lower.
        EXPECT_NEAR(unit.position().y, 2.9f, 1e-5f);
        EXPECT_NEAR(unit.position().z, 2.0f, 1e-5f);
        EXPECT_EQ(unit.gameObject().layer(), 2) << "taps pass through placed units";
        EXPECT_EQ(unit.parent(), nullptr) << "not under \"Characters\"";
    }
}

TEST_F(CharacterManagerTest, SecondQuickPressWithGoldForOneShowsTheWarningForTwoSeconds) {
    CharacterManager* manager = MakeManager({30});
    manager->OnSelectUnit(0);
    GameModel::Gold = 50;
    manager->SpawnCharacter(*Cell({0, 0, 0}));
    engine::GameObject* second = Cell({4, 0, 0});
    // 50 - 30 leaves 20, too little for a second unit at 30, so the cell stays and the warning
    // appears.
    manager->SpawnCharacter(*second);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
    EXPECT_EQ(GameModel::Gold, 20);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(WarningShown());
    // The clock runs from the refused press: 1.5 s here, 1.9 s at the next check and 2.1 s at the
    // one after. A timer restarted by the press at 1.5 s would still show the warning at 2.1 s.
    Run(1.5f);
    manager->SpawnCharacter(*second); // while shown: no second warning of its own
    Run(0.4f);
    EXPECT_TRUE(WarningShown());
    Run(0.2f);
    EXPECT_FALSE(WarningShown()) << "gone 2 s after the first press";
    // Goes on to 3.1 s to see that the press made during the warning does not bring it back.
    Run(1.0f);
    EXPECT_FALSE(WarningShown());
}

TEST_F(CharacterManagerTest, NothingIsPlacedWithoutATroopOfTheListOrAfterTheBattle) {
    CharacterManager* manager = MakeManager({10, 10});
    GameModel::Gold = 100;
    engine::GameObject* cell = Cell({0, 0, 0});
    manager->SpawnCharacter(*cell); // the start selection, 14, is past the list
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_EQ(GameModel::Gold, 100);
    EXPECT_FALSE(WarningShown());

    manager->OnSelectUnit(1);
    // Troop 1 is valid and affordable by now, so only the end of the battle can stop the
    // placement.
    BattleOutcome::gameOver = true;
    manager->SpawnCharacter(*cell);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_TRUE(cell->activeSelf());
    EXPECT_EQ(manager->GetUnitPrice(1), 10);
    // An index past the list gives a price of 0 instead of reading beyond the end.
    EXPECT_EQ(manager->GetUnitPrice(14), 0);
}

TEST_F(CharacterManagerTest, AddGoldRecoloursTheOfferedButtonsAndShowsThePopupOnRequest) {
    // With this location entry the builder recolours troops 0 and 1 and leaves troop 2 alone.
    GameModel::LocationInfo.emplace("0_1", 0, 0, 0, 0, "Test", 2, false);
    CharacterManager* manager = MakeManager({10, 40, 5});
    // Troop 2 is not offered here: its colour stays.
    manager->troops[2].button->GetComponent<engine::Image>()->set_color(engine::Color::Green());
    GameModel::Gold = 20;
    const engine::Color grey{0.7f, 0.7f, 0.7f, 1.0f};

    // 20 + 7 = 27 pays for troop 0 at 10 but not for troop 1 at 40. Troop 2 costs 5, so it would
    // turn white if it were recoloured at all. No frame passes before the checks, so AddGold
    // itself must do the colouring.
    manager->AddGold(7, false);
    EXPECT_EQ(GameModel::Gold, 27);
    EXPECT_EQ(manager->lastAddedGold, 7);
    EXPECT_EQ(ButtonColour(*manager, 0), engine::Color::White());
    EXPECT_EQ(ButtonColour(*manager, 1), grey);
    EXPECT_EQ(ButtonColour(*manager, 2), engine::Color::Green());
    EXPECT_TRUE(PopupShown()) << "the pop-up text starts visible and empty";
    // Taken while the text can still be found by name, so that its state can be read after it
    // hides.
    engine::GameObject* popup = engine::GameObject::Find("added gold text");
    EXPECT_EQ(popup->GetComponent<engine::Text>()->text(), "");

    // 27 + 25 = 52 now covers troop 1 as well. The text shows the amount added, not the total.
    manager->AddGold(25, true);
    EXPECT_EQ(ButtonColour(*manager, 1), engine::Color::White());
    EXPECT_EQ(popup->GetComponent<engine::Text>()->text(), "+25");
    // The pop-up is still there at 0.6 s and gone by 0.8 s.
    Run(0.6f);
    EXPECT_TRUE(popup->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(CharacterManagerTest, ButtonsGreyOutWheneverTheGoldChanges) {
    GameModel::LocationInfo.emplace("0_1", 0, 0, 0, 0, "Test", 2, false);
    GameModel::Gold = 50;
    CharacterManager* manager = MakeManager({30, 40});
    const engine::Color grey{0.7f, 0.7f, 0.7f, 1.0f};
    EXPECT_EQ(ButtonColour(*manager, 1), engine::Color::White());
    manager->OnSelectUnit(0);
    manager->SpawnCharacter(*Cell({0, 0, 0}));
    // Spending leaves 20, below both prices, and the colours are checked one frame later.
    Frame();
    EXPECT_EQ(ButtonColour(*manager, 0), grey) << "20 gold left";
    EXPECT_EQ(ButtonColour(*manager, 1), grey);
    // Written straight to the model without AddGold, so the builder has to notice the change by
    // itself on the next frame.
    GameModel::Gold = 200; // the placed army cleared
    Frame();
    EXPECT_EQ(ButtonColour(*manager, 0), engine::Color::White());
}

TEST_F(CharacterManagerTest, SelectionModeSwapsCursorAndClearsSelectedUnitsWhenItEnds) {
    // Has to exist before MakeManager runs the builder's start, which fills selectionButton.
    auto* selectButton = engine::GameObject::Create("Character selection button");
    selectButton->AddComponent<engine::RectTransform>();
    auto* selectImage = selectButton->AddComponent<engine::Image>();
    CharacterManager* manager = MakeManager({10});
    ASSERT_TRUE(manager->selectionButton);
    auto* unit = engine::GameObject::Create("Picked unit");
    auto* picked = unit->AddComponent<Character>();
    picked->selected = true;
    manager->selectedCharacters.emplace_back(unit);
    auto* marker = engine::GameObject::Create("Target");
    CharacterManager::target = marker;

    // The same call enters and leaves the mode. Entering must keep the units already picked.
    manager->selectCharacters();
    EXPECT_TRUE(CharacterManager::selectionMode);
    EXPECT_EQ(selectImage->color(), engine::Color::Red());
    EXPECT_EQ(engine::Cursor::current(), manager->cursorTexture1);
    EXPECT_TRUE(picked->selected);

    // Leaving restores the colour and cursor, unmarks each picked unit and hides the target
    // marker.
    manager->selectCharacters();
    EXPECT_FALSE(CharacterManager::selectionMode);
    EXPECT_EQ(selectImage->color(), engine::Color::White());
    EXPECT_EQ(engine::Cursor::current(), manager->cursorTexture);
    EXPECT_FALSE(picked->selected);
    EXPECT_FALSE(marker->activeSelf());
}

} // namespace
} // namespace pinfolk
