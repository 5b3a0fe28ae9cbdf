/*
 * Checks the display, the victory stars, the level-locked tabs, the notification and the quit
 * dialog one at a time, without loading the battle scene. Each test builds the few objects its
 * component needs, sets the component's fields by hand and runs one frame before looking at the
 * result. After that it calls the component's methods, or plays keys and taps, and reads which
 * objects are active, their text or their colour. Loops that need fresh objects call ResetWorld at
 * the start of each round.
 */
#include "FlowFixture.h"

#include <set>

#include "engine/core/Time.h"
#include "engine/platform/NativeAlert.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "game/EnableTabOnLevel.h"
#include "game/VictoryStars.h"
#include "ui/GameQuitDialog.h"
#include "ui/NativeDialog.h"
#include "ui/NotificationUI.h"
#include "ui/UiBuilder.h"

namespace pinfolk::test {
namespace {

// Provides a GameUI on a bare canvas with empty panels, enough to see which of them a switch turns
// on or off.
class HudAndDialogsTest : public FlowFixture {
  protected:
    // A display with the panels the switches act on.
    GameUI* MakeHud() {
        engine::GameObject* canvas = ui::ScreenCanvas("Canvas", 0);
        // The component is added before its panels exist. That works because no frame runs until
        // the caller asks for one, and by then the fields are filled.
        auto* hud = canvas->AddComponent<GameUI>();
        const auto panel = [canvas](const char* name) {
            return &ui::Panel(name, canvas->transform(), ui::Place::Stretch(), engine::Color::Clear())
                        ->gameObject();
        };
        hud->_gameUI = panel("Game UI");
        hud->_battleUI = panel("Battle UI");
        hud->_pauseUI = panel("Pause UI");
        hud->_sniperUI = panel("Sniper UI");
        hud->_rocketUI = panel("Rocket UI");
        hud->_premiumButtons = panel("Premium buttons");
        hud->_premiumButtons2 = panel("Premium buttons 2");
        hud->_healingTutorial = panel("Healing tutorial");
        hud->HealthBarGlow = panel("Health bar glow");
        hud->_levelText = ui::Label("Level text", canvas->transform(), ui::Place::Stretch(), "", 20);
        return hud;
    }
};

TEST_F(HudAndDialogsTest, LevelLabelHidesHighLevelsWithoutTheAddedFeatures) {
    // A level, whether the added features are on, and the label expected for the two together.
    struct Case {
        int level;
        bool added;
        const char* text;
    };
    // Level 21 is the last one shown without the added features. The same level 22 is tried with
    // the flag off and on, so that the flag alone makes the difference.
    for (const Case& c :
         {Case{21, false, "关卡21"}, Case{22, false, ""}, Case{22, true, "关卡22"}, Case{1, true, "关卡1"}}) {
        SCOPED_TRACE(c.level);
        ResetWorld();
        GameModel::SetLevel(c.level);
        GameModel::SetAddedFeatures(c.added);
        GameUI* hud = MakeHud();
        Frames(1);
        EXPECT_EQ(hud->_levelText->text(), c.text);
    }
}

TEST_F(HudAndDialogsTest, HealingModeKeepsTheBattleScreenAndTheSightsHideIt) {
    GameUI* hud = MakeHud();
    Frames(1);
    hud->SetBattleUI();
    EXPECT_TRUE(hud->_battleUI->activeSelf());
    EXPECT_TRUE(hud->_premiumButtons->activeSelf());
    EXPECT_FALSE(hud->_gameUI->activeSelf());
    // Healing is done from the battle view, so that screen stays and just the premium buttons make
    // way. The sights further down replace the whole screen.
    hud->SetHealingBuffMode();
    EXPECT_TRUE(hud->_battleUI->activeSelf());
    EXPECT_FALSE(hud->_premiumButtons->activeSelf());
    EXPECT_TRUE(hud->HealthBarGlow->activeSelf());
    hud->HideHealingBuffMode();
    hud->ActivatePremiumButtons();
    EXPECT_FALSE(hud->HealthBarGlow->activeSelf());
    hud->SetSniperMode();
    EXPECT_FALSE(hud->_battleUI->activeSelf());
    EXPECT_TRUE(hud->_sniperUI->activeSelf());
    // The battle screen is brought back first, so that its absence below is the work of
    // SetRocketMode and not left over from the sniper.
    hud->SetBattleUI();
    hud->SetRocketMode();
    EXPECT_FALSE(hud->_battleUI->activeSelf());
    EXPECT_TRUE(hud->_rocketUI->activeSelf());
    // Pausing from within the rocket view must also take that view down, or its buttons would
    // remain beside the pause screen.
    hud->SetPausedUI();
    EXPECT_TRUE(hud->_pauseUI->activeSelf());
    EXPECT_FALSE(hud->_rocketUI->activeSelf());
}

TEST_F(HudAndDialogsTest, VictoryShowsTheFirstOneToAllStars) {
    std::set<int> counts;
    // The number of stars is drawn at random. With an even draw, the chance that 60 runs miss one
    // of the three counts is below one in a billion.
    for (int run = 0; run < 60; ++run) {
        ResetWorld();
        engine::GameObject* panel = engine::GameObject::Create("Victory panel");
        auto* stars = panel->AddComponent<VictoryStars>();
        for (int i = 0; i < 3; ++i)
            stars->_stars.emplace_back(engine::GameObject::Create("Star", &panel->transform()));
        Frames(1);
        int shown = 0;
        for (size_t i = 0; i < 3; ++i) {
            if (stars->_stars[i]->activeSelf()) {
                ++shown;
                // The count of stars shown so far must match the position. With the first and
                // third lit, the third gives 2 where 3 is expected, so a gap is caught.
                EXPECT_EQ(shown, static_cast<int>(i) + 1) << "a star shown after a hidden one";
            }
        }
        counts.insert(shown);
    }
    // Comparing whole sets also rules out a victory with no star at all.
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
}

TEST_F(HudAndDialogsTest, TabLocksBelowItsLevel) {
    // Set once before the loop: the level outlasts the ResetWorld in each round.
    GameModel::SetLevel(5);
    // Level 5 against a need of 5 and of 6: reaching the level exactly is enough, and one short
    // locks the tab.
    for (int needed : {5, 6}) {
        SCOPED_TRACE(needed);
        ResetWorld();
        engine::GameObject* canvas = ui::ScreenCanvas("Canvas", 0);
        engine::Button* tab = ui::TextButton("Tab Pistol", canvas->transform(), ui::Place::Stretch(),
                                             "Pistol", {}, engine::Color::White());
        engine::Image* icon =
            ui::Panel("Icon", tab->transform(), ui::Place::Stretch(), engine::Color::White());
        // The component sits on the tab, yet it has to fade what lies inside it. Icon and label
        // are therefore in place before the first frame.
        tab->gameObject().AddComponent<EnableTabOnLevel>()->_neededLevel = needed;
        Frames(1);
        const bool locked = needed > 5;
        EXPECT_EQ(tab->interactable(), !locked);
        const float faded = locked ? 0.3f : 1.0f;
        EXPECT_FLOAT_EQ(icon->color().a, faded);
        EXPECT_FLOAT_EQ(tab->transform().Find("Text")->gameObject().GetComponent<engine::Text>()->color().a,
                        faded);
        // The tab's own face keeps its colour.
        EXPECT_FLOAT_EQ(tab->GetComponent<engine::Image>()->color().a, 1.0f);
    }
}

TEST_F(HudAndDialogsTest, NotificationStopsTheGameUntilOk) {
    // The component lives on an object of its own, apart from the window that it shows and hides.
    engine::GameObject* owner = engine::GameObject::Create("Notification");
    auto* note = owner->AddComponent<NotificationUI>();
    engine::GameObject* canvas = ui::ScreenCanvas("Notification canvas", 100);
    note->_window =
        &ui::Panel("Notification window", canvas->transform(), ui::Place::Stretch(), {0, 0, 0, 0.5f})
             ->gameObject();
    note->_text = ui::Label("Notification text", note->_window->transform(), ui::Place::Stretch(), "", 20);
    Frames(1);
    EXPECT_FALSE(NotificationUI::IsUIActive());
    // A scale other than 1 shows that OK sets normal speed and does not bring back the value from
    // before the message.
    engine::Time::set_timeScale(0.5f);
    engine::LogCapture log;
    NativeDialog::Show("", "first", "Okey!");
    EXPECT_TRUE(log.Contains("SHOW NOTIFICATION  |first"));
    EXPECT_TRUE(NotificationUI::IsUIActive());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // A second message while the first is open replaces the text in the same window. One press of
    // OK then closes it, so messages do not queue up.
    note->ShowNotification("second");
    EXPECT_EQ(note->_text->text(), "second");
    note->OnButtonOk();
    EXPECT_FALSE(NotificationUI::IsUIActive());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HudAndDialogsTest, BackKeyAsksBeforeQuitting) {
    engine::GameObject::Create("GameQuitDialog")->AddComponent<GameQuitDialog>();
    Frames(1);
    Play("at 0 key Escape\n");
    Frames(1);
    // Cancel can be tapped only while the alert is up, so a missing alert ends the test here.
    ASSERT_TRUE(engine::NativeAlert::IsShowing());
    Tap("Native alert Cancel");
    Frames(1);
    EXPECT_FALSE(engine::NativeAlert::IsShowing());
    EXPECT_FALSE(engine::Application::isQuitting());
    // Asking again after Cancel proves that the first refusal did not use up the dialog.
    Play("at 0 key Escape\n");
    Frames(1);
    ASSERT_TRUE(engine::NativeAlert::IsShowing());
    Tap("Native alert Ok");
    EXPECT_TRUE(engine::Application::isQuitting());
}

} // namespace
} // namespace pinfolk::test
