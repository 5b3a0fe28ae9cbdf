/*
 * Fits a zone panel to the map by giving its canvas the camera and hiding the buttons of a locked
 * zone.
 */
#include "game/MapZoneUI.h"

#include "engine/widgets/Canvas.h"

namespace pinfolk {

void MapZoneUI::Init(engine::Camera* camera, bool locked) {
    if (engine::Canvas* canvas = _canvas.Get()) canvas->set_worldCamera(camera);
    if (engine::GameObject* buttons = _buttons.Get()) buttons->SetActive(!locked);
}

} // namespace pinfolk
