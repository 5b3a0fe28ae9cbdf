/*
 * Turns presses on the attack and defend buttons into orders for GameModel and paints both buttons
 * from the order held there. No copy of the order is kept: UpdateButtons reads
 * GameModel::PlayerOrder afresh after a press, at Start and whenever OnPlayerOrderChanged fires
 * while the component is enabled.
 */
#include "ui/UnitActionsButtons.h"

#include "battle/GameSounds.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "model/GameModel.h"

namespace pinfolk {

const engine::MethodTable& UnitActionsButtons::Methods() const {
    // Built once, on the first call, and shared by all instances. The strings are the names by
    // which the methods are found, so renaming a method does not change its key.
    static const engine::MethodTable table = engine::MakeMethods<UnitActionsButtons>({
        {"OnSelectAttack", &UnitActionsButtons::OnSelectAttack},
        {"OnSelectDefense", &UnitActionsButtons::OnSelectDefense},
        {"UpdateButtons", &UnitActionsButtons::UpdateButtons},
    });
    return table;
}

void UnitActionsButtons::Start() {
    if (_showUnitActionsBackground)
        _showUnitActionsBackground->SetActive(GameModel::LocationInfo &&
                                              GameModel::LocationInfo->showUnitActions());
    // The event reports only later changes, so the order already in force is painted here.
    UpdateButtons();
}

// The order also changes without a press (the battle start sends the army forward); the buttons follow it so
// that the order in force is the one shown and the other one can always be given.
void UnitActionsButtons::OnEnable() {
    // The flag keeps subscribing and unsubscribing paired, so a repeated enable cannot register
    // the handler twice.
    if (subscribed_) return;
    GameModel::OnPlayerOrderChanged.Subscribe(this, &UnitActionsButtons::UpdateButtons);
    subscribed_ = true;
}

void UnitActionsButtons::OnDisable() {
    if (!subscribed_) return;
    GameModel::OnPlayerOrderChanged.Unsubscribe(this, &UnitActionsButtons::UpdateButtons);
    subscribed_ = false;
}

void UnitActionsButtons::OnSelectAttack() {
    if (GameSounds::Instance) GameSounds::Instance->PlayButtonSound();
    GameModel::PlayerAttack();
    UpdateButtons();
}

void UnitActionsButtons::OnSelectDefense() {
    if (GameSounds::Instance) GameSounds::Instance->PlayButtonSound();
    GameModel::PlayerDefend();
    UpdateButtons();
}

void UnitActionsButtons::UpdateButtons() {
    const bool attack = GameModel::PlayerOrder == ArmyOrder::Attack;
    SetButton(attack, _imageAttack.Get(), _buttonAttack.Get(), _circleAttack.Get());
    // Defend is tested by itself rather than as the opposite of attack, so an order that is
    // neither would leave both buttons selectable.
    SetButton(GameModel::PlayerOrder == ArmyOrder::Defend, _imageDefense.Get(), _buttonDefnse.Get(),
              _circleDefense.Get());
}

// Each part is optional and skipped when null. With Attack in force, the attack button gets its
// circle, the selected colour and no input, while the defend button loses its circle, takes the
// selectable colour and can be pressed.
void UnitActionsButtons::SetButton(bool selected, engine::Image* image, engine::Button* button,
                                   engine::GameObject* circle) {
    if (circle) circle->SetActive(selected);
    if (image) image->set_color(selected ? _colorSelected : _colorSelectable);
    if (button) button->set_enabled(!selected);
}

} // namespace pinfolk
