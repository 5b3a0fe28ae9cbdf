/*
 * Keeps one unit button in step with the army builder, which holds the selected troop. Work that
 * needs the builder is delayed by name through Invoke: the price shortly after the start, the
 * subscription shortly after each enabling. From then on the builder's notification refreshes the
 * square, and a press reports the troop back to the builder.
 */
#include "ui/ButtonSelectCharacter.h"

#include <string>

#include "battle/CharacterManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "model/GameModel.h"

namespace pinfolk {

// Invoke finds its targets by these names, so a renamed method needs its entry and the matching
// string changed together.
const engine::MethodTable& ButtonSelectCharacter::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<ButtonSelectCharacter>({
        {"OnPress", &ButtonSelectCharacter::OnPress},
        {"DisablePrice", &ButtonSelectCharacter::DisablePrice},
        {"Init", &ButtonSelectCharacter::Init},
        {"Subscribe", &ButtonSelectCharacter::Subscribe},
        {"RefreshSelection", &ButtonSelectCharacter::RefreshSelection},
    });
    return table;
}

void ButtonSelectCharacter::Start() {
    Invoke("Init", kInitDelay);
}

void ButtonSelectCharacter::OnEnable() {
    if (GameModel::Level() < _neededLevel) {
        if (auto* button = GetComponent<engine::Button>()) button->set_interactable(false);
        const engine::Color faded{1, 1, 1, kFadedAlpha};
        // Inactive children are faded too, so they look right when shown later; the button's own
        // image keeps its colour.
        for (engine::Image* image : gameObject().GetComponentsInChildren<engine::Image>(true))
            if (&image->gameObject() != &gameObject()) image->set_color(faded);
        for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>(true))
            text->set_color(faded);
    }
    Invoke("Subscribe", kSubscribeDelay);
}

void ButtonSelectCharacter::OnDisable() {
    // Disabled within the 0.1 s delay, the button would otherwise still have a subscription
    // pending.
    CancelInvoke("Subscribe");
    CharacterManager* manager = CharacterManager::Instance;
    // The builder may have been replaced since; only the one subscribed to is unsubscribed from.
    // Clearing the handle lets the next enabling subscribe again.
    if (manager && manager->Handle() == subscribedTo_)
        manager->UnitSelectAction.Unsubscribe(this, &ButtonSelectCharacter::RefreshSelection);
    subscribedTo_ = {};
}

void ButtonSelectCharacter::Init() {
    CharacterManager* manager = CharacterManager::Instance;
    if (!manager) {
        engine::Log::Warning("ButtonSelectCharacter: no army builder in the scene");
        return;
    }
    if (_costText) _costText->set_text(std::to_string(manager->GetUnitPrice(index)));
    RefreshSelection();
}

void ButtonSelectCharacter::Subscribe() {
    CharacterManager* manager = CharacterManager::Instance;
    if (!manager || !isActiveAndEnabled()) return;
    // A second subscription would refresh twice and outlive the first unsubscription.
    if (subscribedTo_ != manager->Handle()) {
        manager->UnitSelectAction.Subscribe(this, &ButtonSelectCharacter::RefreshSelection);
        subscribedTo_ = manager->Handle();
    }
    // The selection may have changed while the button was not listening.
    RefreshSelection();
}

void ButtonSelectCharacter::OnPress() {
    engine::Log::Info("index = " + std::to_string(index));
    // Marks this button even when there is no builder to answer.
    SetSelected(true);
    if (CharacterManager::Instance) CharacterManager::Instance->OnSelectUnit(index);
}

void ButtonSelectCharacter::DisablePrice() {
    if (_costText) _costText->gameObject().SetActive(false);
}

void ButtonSelectCharacter::RefreshSelection() {
    if (CharacterManager::Instance) SetSelected(CharacterManager::Instance->SelectedUnit() == index);
}

void ButtonSelectCharacter::SetSelected(bool on) {
    if (_unitSelectSquare) _unitSelectSquare->set_sprite(on ? _squareSelected : _squareNormal);
}

} // namespace pinfolk
