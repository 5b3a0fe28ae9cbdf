/*
 * Switches the battle scene between its interfaces by activating and deactivating scene objects,
 * and fills the level and gold labels. Calls for a whole screen (battle, pause, victory, defeat)
 * first clear a common set of panels through HidePanels and then show their own. The sniper,
 * rocket and healing modes touch only the objects they name, so whatever else was up stays up.
 */
#include "game/GameUI.h"

#include <string>

#include "engine/widgets/Text.h"
#include "model/GameModel.h"

namespace pinfolk {
namespace {

// A reference that yields no object is skipped, so a scene without one of the panels still runs
// the rest of a switch.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

} // namespace

void GameUI::Start() {
    for (const auto* object :
         {&_blackLoadingTemp, &_premiumButtons, &_healingTutorial, &_sniperUI, &_joystickUI, &_battleUI})
        Show(*object, false);
    Instance = this;
    if (engine::Text* label = _levelText.Get()) {
        const int32_t level = GameModel::Level();
        // Past level 21 the label needs the added features: without them level 21 still reads
        // "关卡21", while level 22 leaves it empty.
        const bool shown = GameModel::HasAddedFeatures() || level <= 21;
        label->set_text(shown ? "关卡" + std::to_string(level) : std::string());
    }
}

void GameUI::OnDestroy() {
    // Another instance may have taken the pointer since; only the current owner clears it.
    if (Instance == this) Instance = nullptr;
}

// The premium buttons and the victory and defeat panels are not in this set, so a caller that
// wants them changed does it itself.
void GameUI::HidePanels() {
    for (const auto* panel : {&_gameUI, &_battleUI, &_pauseUI, &_sniperUI, &_rocketUI})
        Show(*panel, false);
}

void GameUI::SetBattleUI() {
    HidePanels();
    Show(_gameUI, false);
    Show(_battleUI, true);
    Show(_premiumButtons, true);
    Show(_premiumButtons2, true);
}

void GameUI::SetPausedUI() {
    HidePanels();
    Show(_pauseUI, true);
}

void GameUI::SetVictoryUI() {
    HidePanels();
    Show(_victoryUI, true);
}

void GameUI::SetYouLostUI() {
    HidePanels();
    Show(_youLostUI, true);
}

// Both SetBattleUI and ReturnToBattleUI end this mode, since HidePanels covers the sniper panel.
void GameUI::SetSniperMode() {
    Show(_battleUI, false);
    Show(_premiumButtons, false);
    Show(_premiumButtons2, false);
    Show(_sniperUI, true);
}

void GameUI::SetRocketMode() {
    Show(_battleUI, false);
    Show(_premiumButtons, false);
    Show(_premiumButtons2, false);
    Show(_rocketUI, true);
}

void GameUI::SetHealingBuffMode() {
    Show(_premiumButtons, false);
    Show(_premiumButtons2, false);
    Show(_healingTutorial, true);
    Show(HealthBarGlow, true);
}

// The premium buttons hidden by SetHealingBuffMode stay hidden here; ActivatePremiumButtons brings
// them back.
void GameUI::HideHealingBuffMode() {
    Show(_healingTutorial, false);
    Show(HealthBarGlow, false);
}

void GameUI::ActivatePremiumButtons() {
    Show(_premiumButtons, true);
    Show(_premiumButtons2, true);
}

void GameUI::SetBlackLoadingTemp() {
    Show(_blackLoadingTemp, true);
}

void GameUI::SetBlackOverlay() {
    Show(_blackLoadingOverlay, true);
}

// Unlike SetBattleUI, this leaves the premium buttons off, and it also turns the canvas and main
// camera back on.
void GameUI::ReturnToBattleUI() {
    Show(_premiumButtons, false);
    Show(_premiumButtons2, false);
    Show(_canvasUI, true);
    Show(_mainCamera, true);
    HidePanels();
    Show(_gameUI, false);
    Show(_battleUI, true);
}

// The label holds its old number until this is called, so a change of the balance needs a call
// after it.
void GameUI::UpdateGold() {
    if (engine::Text* gold = _goldText.Get()) gold->set_text(std::to_string(GameModel::Gold));
}

const engine::MethodTable& GameUI::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<GameUI>({
        {"SetBattleUI", &GameUI::SetBattleUI},
        {"SetPausedUI", &GameUI::SetPausedUI},
        {"SetVictoryUI", &GameUI::SetVictoryUI},
        {"SetYouLostUI", &GameUI::SetYouLostUI},
        {"ReturnToBattleUI", &GameUI::ReturnToBattleUI},
    });
    return table;
}

} // namespace pinfolk
