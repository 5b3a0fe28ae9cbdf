/*
 * Compares the player's level with the needed one once at Start and, if it is too low, disables
 * the button and fades the content.
 */
#include "game/EnableTabOnLevel.h"

#include "engine/core/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "model/GameModel.h"

namespace pinfolk {

void EnableTabOnLevel::Start() {
    if (GameModel::Level() >= _neededLevel) return;
    if (engine::Button* button = GetComponent<engine::Button>()) button->set_interactable(false);
    constexpr engine::Color kFaded{1, 1, 1, 0.3f};
    // The object's own image is left out and keeps its colour; texts get no such exception.
    for (engine::Image* image : gameObject().GetComponentsInChildren<engine::Image>(true))
        if (&image->gameObject() != &gameObject()) image->set_color(kFaded);
    for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>(true))
        text->set_color(kFaded);
}

} // namespace pinfolk
