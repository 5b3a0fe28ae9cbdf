/*
 * Checks the battle's unit bar: which buttons appear, which are locked, which page is open and
 * which troop is selected. Most tests load a battle at a chosen level, send scripted taps and read
 * the resulting objects by name. Selection passes through CharacterManager, whether it comes from
 * a tap or from a direct OnSelectUnit call, and is read back from the square sprite on each
 * button. The test of the late buttons builds a small bar by hand instead, so that it can choose
 * the unlock levels itself.
 */
#include "ArmyUiFixture.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "ui/ButtonSelectCharacter.h"
#include "ui/UnitsSelectUI.h"

namespace pinfolk::test {
namespace {

class UnitBarTest : public ArmyUiTest {
  protected:
    static engine::GameObject* UnitButton(size_t index) {
        return Named("Unit button " + std::to_string(index));
    }
    // The square counts as selected only while it shows this component's own _squareSelected
    // sprite. Nothing is checked for null here, so the button must exist and carry the component.
    static bool Selected(size_t index) {
        auto* select = UnitButton(index)->GetComponent<ButtonSelectCharacter>();
        return select->_unitSelectSquare->sprite() == select->_squareSelected;
    }
};

TEST_F(UnitBarTest, EveryTroopHasItsButtonWithTheSameIndexAndItsPrice) {
    Load(20);
    CharacterManager* manager = CharacterManager::Instance;
    ASSERT_NE(manager, nullptr);
    // The loop indexes both lists with the same i, so unequal sizes must end the test here.
    ASSERT_EQ(manager->troops.size(), catalog_->troops.size());
    for (size_t i = 0; i < catalog_->troops.size(); ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* go = UnitButton(i);
        ASSERT_NE(go, nullptr);
        auto* select = go->GetComponent<ButtonSelectCharacter>();
        EXPECT_EQ(select->index, static_cast<int32_t>(i));
        EXPECT_EQ(manager->troops[i].button.Get(), go->GetComponent<engine::Button>());
        EXPECT_EQ(manager->troops[i].troopCosts, catalog_->troops[i].cost);
        EXPECT_NE(manager->troops[i].deployableTroops, nullptr);
        EXPECT_EQ(select->_costText->text(), std::to_string(catalog_->troops[i].cost));
        EXPECT_EQ(go->transform().parent()->gameObject().name(),
                  "Units " + std::string(TroopTabName(catalog_->troops[i].tab)));
    }
}

TEST_F(UnitBarTest, PressingAButtonMovesTheSelectionSquare) {
    Load(20);
    for (size_t i = 0; i < catalog_->troops.size(); ++i)
        EXPECT_FALSE(Selected(i)) << "troop 14 is no troop";
    Play("at 0 tap-object Unit button 3\n");
    EXPECT_EQ(CharacterManager::Instance->SelectedUnit(), 3);
    EXPECT_TRUE(Selected(3));
    Play("at 0 tap-object Unit button 0\n");
    EXPECT_TRUE(Selected(0));
    // The selection moves and does not add up: choosing 0 has to clear the square on 3.
    EXPECT_FALSE(Selected(3));
    // A button on a page shown later subscribes when it is shown and marks the selection made elsewhere.
    CharacterManager::Instance->OnSelectUnit(7);
    Play("at 0 tap-object Tab Misc\n");
    Run(0.2f);
    EXPECT_TRUE(Selected(7));
    EXPECT_FALSE(Selected(0));
}

TEST_F(UnitBarTest, ButtonsUnlockByLevel) {
    // Levels 9 and 10 stand on either side of the rule that hides buttons 8 and 9.
    for (int level : {0, 3, 9, 10, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ResetModel();
        // The gold tint covers every troop here; it must leave the locked faces alone.
        GameModel::LocationInfo.emplace("2_0", 24, 0, 24, 0, "Test", 14, false);
        Load(level);
        for (size_t i = 0; i < catalog_->troops.size(); ++i) {
            SCOPED_TRACE(i);
            engine::GameObject* go = UnitButton(i);
            // The unlock level itself already opens a troop: one with unlockLevel 3 is open at
            // level 3.
            const bool open = level >= catalog_->troops[i].unlockLevel;
            const bool hidden = (i == 8 || i == 9) && level <= 9;
            // A locked button has no Button component at all, so the lookup gives null.
            EXPECT_EQ(go->GetComponent<engine::Button>() != nullptr, open);
            EXPECT_EQ(go->activeSelf(), !hidden);
            auto* face = go->GetComponent<engine::Image>();
            EXPECT_EQ(face->sprite() == UnitsSelectUI::Instance->_lockedSprite, !open);
            if (!open) {
                EXPECT_EQ(face->color(), (engine::Color{1, 1, 1, 0.5f}));
            }
            EXPECT_EQ(go->GetComponent<ButtonSelectCharacter>()->_costText->gameObject().activeSelf(), open);
        }
    }
}

TEST_F(UnitBarTest, LockedButtonsCannotBeSelected) {
    Load(0);
    // If troop 3 were open at level 0, the tap below would select it and the test would say
    // nothing about locks.
    ASSERT_GT(catalog_->troops[3].unlockLevel, 0);
    Play("at 0 tap-object Unit button 3\n");
    // 14 stands for no troop, so the tap has left the selection empty.
    EXPECT_EQ(CharacterManager::Instance->SelectedUnit(), 14);
}

// Buttons 8 and 9 hide up to level 9 whatever their unlock levels; from 10 the table alone decides.
TEST_F(UnitBarTest, LateButtonsHideUpToLevelNine) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        engine::World::Reset();
        // The level and both lists have to be in place before Frame() below, the first frame this
        // bar gets.
        GameModel::SetLevel(level);
        auto* go = engine::GameObject::Create("Bar");
        auto* lock = go->AddComponent<UnitsSelectUI>();
        for (int i = 0; i < 11; ++i) {
            auto* b = engine::GameObject::Create("Button " + std::to_string(i));
            b->AddComponent<engine::RectTransform>();
            b->AddComponent<engine::Image>();
            b->AddComponent<engine::Button>();
            lock->_unitsButtons.emplace_back(b);
            // Only button 10 is locked at both levels, as 11 is above 9 and 10. The others need
            // level 0, so a hidden 8 or 9 cannot be put down to its unlock level.
            lock->_unitUnlockLevel.push_back(i == 10 ? 11 : 0);
        }
        Frame();
        for (int i = 0; i < 11; ++i) {
            const bool hidden = (i == 8 || i == 9) && level <= 9;
            EXPECT_EQ(lock->_unitsButtons[static_cast<size_t>(i)]->activeSelf(), !hidden) << i;
        }
        EXPECT_TRUE(lock->_unitsButtons[10]->activeSelf()) << "a locked button keeps its shown state";
    }
}

TEST_F(UnitBarTest, ButtonsBelowTheirLevelFadeTheirChildrenButStillShowTheSelection) {
    Load(0);
    engine::GameObject* go = UnitButton(4);
    auto* select = go->GetComponent<ButtonSelectCharacter>();
    ASSERT_GT(select->_neededLevel, 0);
    const engine::Color faded{1, 1, 1, 0.3f};
    EXPECT_EQ(select->_unitSelectSquare->color(), faded);
    EXPECT_EQ(select->_costText->color(), faded);
    EXPECT_EQ(go->transform().Find("Label")->GetComponent<engine::Text>()->color(), faded);
    EXPECT_NE(go->GetComponent<engine::Image>()->color(), faded) << "its own face keeps its colour";
    // Called directly, because a tap on a locked button selects nothing.
    CharacterManager::Instance->OnSelectUnit(4);
    EXPECT_TRUE(Selected(4));
}

TEST_F(UnitBarTest, ANewUnitsMarkShowsInTheFirstBattleAtItsLevelOnly) {
    struct Case {
        int level;
        const char* mark;
    };
    // Level 4 has no mark, so all three marks are expected to be hidden there.
    for (const Case& c :
         {Case{3, "New Pistol"}, Case{5, "New Projectile"}, Case{10, "New Rifle"}, Case{4, nullptr}}) {
        SCOPED_TRACE(c.level);
        ResetModel();
        Load(c.level);
        for (const char* mark : {"New Pistol", "New Projectile", "New Rifle"})
            EXPECT_EQ(Named(mark)->activeSelf(), c.mark && std::string(mark) == c.mark) << mark;
        EXPECT_TRUE(Named("Units Melee")->activeSelf());
        EXPECT_FALSE(Named("Units Rifle")->activeSelf());
        // Without a mark there is nothing to dismiss, and Named(c.mark) would get a null name.
        if (!c.mark) continue;
        EXPECT_TRUE(GameModel::IsTabShown(c.level));
        // Any tab press, Melee included, takes the mark away.
        Play("at 0 tap-object Tab Melee\n");
        EXPECT_FALSE(Named(c.mark)->activeSelf());
        // The next battle at the same level shows none.
        Load(c.level);
        EXPECT_FALSE(Named(c.mark)->activeSelf());
    }
}

TEST_F(UnitBarTest, EachTabShowsItsOwnPage) {
    Load(20);
    const char* tabs[] = {"Melee", "Pistol", "Projectile", "Rifle", "Misc"};
    for (const char* tab : tabs) {
        Play(std::string("at 0 tap-object Tab ") + tab + "\n");
        for (const char* page : tabs)
            EXPECT_EQ(Named(std::string("Units ") + page)->activeSelf(), std::string(page) == tab)
                << tab << page;
    }
    // The loop above ends on Misc, so the Rifle page has to be opened before button 8 can be
    // tapped.
    Play("at 0 tap-object Tab Rifle\nat 0 tap-object Unit button 8\n");
    EXPECT_EQ(CharacterManager::Instance->SelectedUnit(), 8);
}

TEST_F(UnitBarTest, TabsOfLaterUnitsAreLockedUntilTheirLevel) {
    Load(0);
    // At level 0 the tap must leave the open page as it was, not merely fail to show the new one.
    Play("at 0 tap-object Tab Rifle\n");
    EXPECT_FALSE(Named("Units Rifle")->activeSelf());
    EXPECT_TRUE(Named("Units Melee")->activeSelf());
}

} // namespace
} // namespace pinfolk::test
