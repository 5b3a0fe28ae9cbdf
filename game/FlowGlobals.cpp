/*
 * Runs the battle reset with the given scope, then clears the flow's static pointers and the start
 * menu reference whatever the scope is.
 */
#include "game/FlowGlobals.h"

#include "game/GameController.h"
#include "game/GameUI.h"
#include "game/Manager.h"
#include "game/MapScreenController.h"
#include "game/NotificationWindow.h"

namespace pinfolk {

void ResetFlowGlobals(GlobalsScope scope) {
    ResetBattleGlobals(scope);
    GameController::Instance = nullptr;
    GameUI::Instance = nullptr;
    Manager::Instance = nullptr;
    Manager::StartMenu.Reset();
    MapScreenController::Instance = nullptr;
    NotificationWindow::Instance = nullptr;
}

} // namespace pinfolk
