/*
 * Plays scripted taps on the placement grid and on the unit and order buttons, then reads the
 * outcome from the shared GameModel: the troops, the gold and the order in force. Scripts find
 * their targets by object name, so CellName() has to agree with the names the grid gives its
 * cells. Location data goes into the model before Load(), because the scene's order buttons depend
 * on it, while gold is set after Load(). Tests that load several scenes call ResetModel() between
 * them so that nothing carries over.
 */
#include "ArmyUiFixture.h"

#include <set>
#include <utility>

#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "game/GameController.h"
#include "services/PrivacyPolicy.h"
#include "ui/NotificationUI.h"
#include "ui/UnitActionsButtons.h"

namespace pinfolk::test {
namespace {

class PlacementGridTest : public ArmyUiTest {};

TEST_F(PlacementGridTest, TheGridHas48CellsInAnOctagonAroundItsObject) {
    Load();
    FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance;
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Buttons.size(), 48u);
    const engine::Vector3 centre = grid->transform().position();
    EXPECT_EQ(centre, catalog_->gridPosition);

    // Rows from b = 2 down to b = -3, columns a = -5 .. 4.
    const char* rows[] = {"..XXXXXX..", ".XXXXXXXX.", "XXXXXXXXXX", "XXXXXXXXXX", ".XXXXXXXX.", "..XXXXXX.."};
    // The drawing holds 6 + 8 + 10 + 10 + 8 + 6 = 48 cells. Its first X, at row 0 and column 2,
    // stands for cell (-3, 2). As both sides are sets, a cell built twice would leave `found` one
    // short and fail the comparison.
    std::set<std::pair<int, int>> expected;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 10; ++c)
            if (rows[r][c] == 'X') expected.insert({c - 5, 2 - r});
    std::set<std::pair<int, int>> found;
    for (size_t i = 0; i < grid->Buttons.size(); ++i) {
        engine::GameObject* cell = grid->Buttons[i].Get();
        ASSERT_NE(cell, nullptr);
        auto* button = cell->GetComponent<FormationButton>();
        ASSERT_NE(button, nullptr);
        found.insert({button->cellX, button->cellZ});
        EXPECT_EQ(cell->name(), CellName(button->cellX, button->cellZ));
        EXPECT_EQ(cell->transform().parent(), &grid->transform());
        const engine::Vector3 offset = cell->transform().position() - centre;
        // Cells lie 4 units apart, so cell (-5, -1) sits at x -20 and z -4 from the centre.
        EXPECT_FLOAT_EQ(offset.x, 4.0f * static_cast<float>(button->cellX));
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
        EXPECT_FLOAT_EQ(offset.z, 4.0f * static_cast<float>(button->cellZ));
    }
    EXPECT_EQ(found, expected);
    // Columns outer and ascending, rows inner, then the twelve side cells.
    EXPECT_EQ(grid->Buttons[0]->name(), CellName(-3, -3));
    EXPECT_EQ(grid->Buttons[1]->name(), CellName(-3, -2));
    // The first 36 entries are the 6 by 6 block from -3 to 2, where cell (a, b) has index (a + 3)
    // * 6 + (b + 3). For (2, 2) that is 5 * 6 + 5 = 35, and the side cells start at 36.
    EXPECT_EQ(grid->Buttons[35]->name(), CellName(2, 2));
    EXPECT_EQ(grid->Buttons[36]->name(), CellName(3, -2));
    EXPECT_EQ(grid->Buttons[47]->name(), CellName(-5, 0));
}

TEST_F(PlacementGridTest, TappingAUnitButtonThenCellsPlacesUnitsForTheirPrice) {
    Load(0);
    GameModel::Gold = 100;
    // The unit button is tapped once for two cells, so the selection has to outlast the first
    // placement.
    Play("at 0 tap-object Unit button 1\n"
         "at 0 tap-object " +
         CellName(0, 0) +
         "\n"
         "at 0 tap-object " +
         CellName(-5, -1) + "\n");
    ASSERT_EQ(GameModel::PlayerTroops.size(), 2u);
    const int32_t price = catalog_->troops[1].cost;
    // Both units are paid for at the same price: at a cost of 30, 40 gold would be left.
    EXPECT_EQ(GameModel::Gold, 100 - 2 * price);
    const engine::Vector3 centre = FormationButtonsVisuals::Instance->transform().position();
    EXPECT_NEAR(GameModel::PlayerTroops[0]->position().x, centre.x, 1e-4f);
    EXPECT_NEAR(GameModel::PlayerTroops[0]->position().z, centre.z, 1e-4f);
    EXPECT_NEAR(GameModel::PlayerTroops[1]->position().x, centre.x - 20.0f, 1e-4f);
    EXPECT_EQ(GameModel::PlayerTroops[0]->gameObject().name(),
              "Unit " + std::string(UnitTypeName(catalog_->troops[1].unit)));
    // A used cell is switched off but not destroyed, which is why it can still be looked up here
    // and shown again when the army is cleared.
    EXPECT_FALSE(Named(CellName(0, 0))->activeSelf());
    EXPECT_FALSE(Named(CellName(-5, -1))->activeSelf());

    // A used cell is gone for taps; the one next to it still takes one.
    engine::InputScript script = engine::ParseInputScript("at 0 tap-object " + CellName(0, 0) + "\n");
    // Started by hand because this script is meant to fail, and the test reads failed() itself.
    engine::ScriptedInput::Start(std::move(script.commands));
    Run(0.1f);
    EXPECT_TRUE(engine::ScriptedInput::failed()) << "a hidden cell cannot be tapped";
    engine::ScriptedInput::Reset();
    // The resolver is set again after the reset, so that the next script can find objects by name.
    engine::ScriptedInput::SetObjectResolver(Resolve);
    Play("at 0 tap-object " + CellName(1, 0) + "\n");
    EXPECT_EQ(GameModel::PlayerTroops.size(), 3u);
}

TEST_F(PlacementGridTest, TapsWorkAtAnyWindowSize) {
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before loading, so the scene is built for it instead of being resized
        // afterwards. ResetModel() drops the troops of the previous round, without which the count
        // of 2 would not hold.
        engine::Screen::SetResolution(w, h, false);
        ResetModel();
        Load(0);
        GameModel::Gold = 1000;
        Play("at 0 tap-object Unit button 0\nat 0 tap-object " + CellName(2, 2) + "\nat 0 tap-object " +
             CellName(-3, -3) + "\n");
        EXPECT_EQ(GameModel::PlayerTroops.size(), 2u);
        EXPECT_EQ(CharacterManager::Instance->SelectedUnit(), 0);
    }
}

TEST_F(PlacementGridTest, TapsAreIgnoredWhileANotificationAPrivacyScreenOrTheInterfaceHasThePointer) {
    Load(0);
    GameModel::Gold = 1000;
    // The unit is selected in code, so the only taps in this test are those on the cell.
    CharacterManager::Instance->OnSelectUnit(0);

    auto* dialog = engine::GameObject::Create("Notification");
    auto* notification = dialog->AddComponent<NotificationUI>();
    notification->_window = engine::GameObject::Create("Notification window");
    Frame();
    notification->_window->SetActive(true);
    // The same cell is tapped throughout. It stays free as long as the taps are stopped, so one
    // stray placement would show up in each check that follows.
    Play("at 0 tap-object " + CellName(0, 0) + "\n");
    EXPECT_TRUE(GameModel::PlayerTroops.empty()) << "notification showing";
    notification->_window->SetActive(false);

    // Screens that take no pointer hits of their own: only the privacy guards stop the tap.
    auto* privacy = engine::GameObject::Create("Privacy")->AddComponent<PrivacyPolicy>();
    privacy->_UI = engine::GameObject::Create("Privacy policy screen");
    privacy->_startPolicy = engine::GameObject::Create("Start notice");
    Frame();
    for (engine::GameObject* screen : {privacy->_UI.Get(), privacy->_startPolicy.Get()}) {
        screen->SetActive(true);
        Play("at 0 tap-object " + CellName(0, 0) + "\n");
        EXPECT_TRUE(GameModel::PlayerTroops.empty()) << screen->name() << " showing";
        screen->SetActive(false);
    }

    engine::GameObject* canvas = Named("Canvas");
    // The panel stretches over the whole canvas, so the pointer is over the interface wherever the
    // cell appears on screen.
    engine::GameObject* cover =
        &ui::Panel("Cover", canvas->transform(), ui::Place::Stretch(), engine::Color{0, 0, 0, 0.2f})
             ->gameObject();
    ASSERT_NE(cover, nullptr);
    Play("at 0 tap-object " + CellName(0, 0) + "\n");
    EXPECT_TRUE(GameModel::PlayerTroops.empty()) << "pointer over the interface";
    cover->SetActive(false);

    // With the blockers off, the same tap places a unit. This shows that the empty armies above
    // were not due to missing gold, a missing selection or a wrong cell name.
    Play("at 0 tap-object " + CellName(0, 0) + "\n");
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
}

TEST_F(PlacementGridTest, ClearingThePlacedArmyRestoresGoldAndEveryCell) {
    Load(3);
    GameModel::ComputeStartGold();
    const int32_t startGold = GameModel::Gold;
    Play("at 0 tap-object Unit button 1\n"
         "at 0 tap-object " +
         CellName(0, 0) +
         "\n"
         "at 0 tap-object " +
         CellName(1, 1) +
         "\n"
         "at 0 tap-object " +
         CellName(4, 0) + "\n");
    ASSERT_EQ(GameModel::PlayerTroops.size(), 3u);
    // Without this check, the comparison with the starting gold further down would also pass if
    // placing had cost nothing.
    ASSERT_LT(GameModel::Gold, startGold);
    // A copy of the handles, kept because clearing empties PlayerTroops. A handle tests false once
    // its object is gone.
    std::vector<engine::Ref<engine::Transform>> placed = GameModel::PlayerTroops;

    auto* flow = engine::GameObject::Create("Game controller");
    // The object is switched off before the controller is added, which keeps the controller's own
    // start-up out of the test; only the clearing is called.
    flow->SetActive(false);
    flow->AddComponent<GameController>()->ClearPlayerCharacters();
    // Destruction may wait for the end of the frame, so one frame runs before the handles are
    // read.
    Frame();
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    for (const auto& unit : placed)
        EXPECT_FALSE(unit) << "placed units are destroyed";
    EXPECT_EQ(GameModel::Gold, startGold);
    for (const auto& cell : FormationButtonsVisuals::Instance->Buttons)
        EXPECT_TRUE(cell->activeSelf()) << cell->name();

    Play("at 0 tap-object " + CellName(0, 0) + "\n");
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u) << "a cleared cell takes a unit again";

    FormationButtonsVisuals::Instance->HideButtons();
    Frame();
    EXPECT_EQ(engine::GameObject::Find(CellName(1, 1)), nullptr) << "the grid goes at battle start";
}

TEST_F(PlacementGridTest, OrderButtonsShowOnlyWhereTheLocationOffersThem) {
    struct Case {
        bool hasLocation, showUnitActions;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        // The trace shows the two flags as digits: "10" is a location that offers no orders.
        SCOPED_TRACE(std::to_string(c.hasLocation) + std::to_string(c.showUnitActions));
        ResetModel();
        // The last argument is the flag under test. In the first case the location stays empty,
        // and that must hide the buttons as well.
        if (c.hasLocation) GameModel::LocationInfo.emplace("1_3", 15, 0, 15, 2, "Test", 6, c.showUnitActions);
        Load(0);
        engine::GameObject* background = Named("Unit actions background");
        ASSERT_NE(background, nullptr);
        // Named() has to return the background even while it is switched off, since two of the
        // three cases expect it inactive.
        EXPECT_EQ(background->activeSelf(), c.showUnitActions);
        EXPECT_EQ(engine::GameObject::Find("Attack button") != nullptr, c.showUnitActions);
        EXPECT_EQ(engine::GameObject::Find("Defend button") != nullptr, c.showUnitActions);
    }
}

TEST_F(PlacementGridTest, TheOrderInForceIsRingedAndCannotBePressedAgain) {
    GameModel::LocationInfo.emplace("1_3", 15, 0, 15, 2, "Test", 6, true);
    Load(0);
    auto* orders = Named("Unit actions")->GetComponent<UnitActionsButtons>();
    ASSERT_NE(orders, nullptr);
    // The order in force has its circle shown, its button disabled and its image in the selected
    // colour; the other order has the opposite of each. Checking both sides catches a change that
    // updates just one button.
    auto expectInForce = [&](bool attack) {
        EXPECT_EQ(GameModel::PlayerOrder, attack ? ArmyOrder::Attack : ArmyOrder::Defend);
        EXPECT_EQ(orders->_circleAttack->activeSelf(), attack);
        EXPECT_EQ(orders->_circleDefense->activeSelf(), !attack);
        EXPECT_EQ(orders->_buttonAttack->enabled(), !attack);
        EXPECT_EQ(orders->_buttonDefnse->enabled(), attack);
        EXPECT_EQ(orders->_imageAttack->color(), attack ? orders->_colorSelected : orders->_colorSelectable);
        EXPECT_EQ(orders->_imageDefense->color(), attack ? orders->_colorSelectable : orders->_colorSelected);
    };
    // The army starts on Defend, so the first tap lands on a disabled button and must change
    // nothing.
    expectInForce(false);
    Play("at 0 tap-object Defend button\n");
    expectInForce(false);
    Play("at 0 tap-object Attack button\n");
    expectInForce(true);
    Play("at 0 tap-object Attack button\n");
    expectInForce(true);
    Play("at 0 tap-object Defend button\n");
    expectInForce(false);

    // The battle start orders the attack without a press; the buttons follow, so Defend can be given.
    GameModel::PlayerAttack();
    // No frame runs between the call and this check, so the buttons have to be up to date as soon
    // as PlayerAttack() returns.
    expectInForce(true);
    Play("at 0 tap-object Defend button\n");
    expectInForce(false);
}

} // namespace
} // namespace pinfolk::test
