/*
 * Labels the button at start and passes its mode to the game controller on a press, which the
 * method table exposes by name; a missing label or controller is skipped.
 */
#include "ui/PremiumModeButton.h"

#include "engine/widgets/Text.h"
#include "game/GameController.h"

namespace pinfolk {

void PremiumModeButton::Start() {
    if (engine::Text* label = modeLabel.Get()) label->set_text("Use");
}

void PremiumModeButton::OnPress() {
    if (GameController* flow = GameController::Instance) flow->OnButtonPremiumMode(_mode);
}

const engine::MethodTable& PremiumModeButton::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<PremiumModeButton>({
        {"OnPress", &PremiumModeButton::OnPress},
    });
    return table;
}

} // namespace pinfolk
