/*
 * Sets up a map button from the campaign table and passes a tap on to the map screen. Start reads
 * the lock once and either hides the button or marks a complete location with a star. OnPress
 * publishes the picture kept by Start in GameModel and hands it to the pop-up.
 */
#include "game/LocationButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/widgets/Image.h"
#include "game/MapScreenController.h"
#include "model/CampaignTable.h"
#include "model/GameModel.h"

namespace pinfolk {

void LocationButton::Start() {
    _mapScreenController = MapScreenController::Instance;
    // Must run before the star is set below; otherwise a complete location would pass the star on
    // as its picture.
    if (engine::Image* image = _squareImage.Get()) _imageMission = image->sprite();
    _isLocked = CampaignTable::IsLocationLocked(_zoneIndex, _locationIndex);
    engine::Log::Info(name() + " Button Init _zoneIndex = " + std::to_string(_zoneIndex) +
                      ", _locationIndex = " + std::to_string(_locationIndex) +
                      " isLocked = " + (_isLocked ? "True" : "False"));
    if (_isLocked) {
        gameObject().SetActive(false);
        return;
    }
    if (CampaignTable::GetLocation(_zoneIndex, _locationIndex).IsComplete())
        if (engine::Image* image = _squareImage.Get()) image->set_sprite(_starFull);
}

void LocationButton::OnPress() {
    // The zone's lock is asked for again at each tap, while the location's own lock was settled in
    // Start.
    if (CampaignTable::IsZoneLocked(_zoneIndex)) return;
    MapScreenController* map = _mapScreenController.Get();
    GameModel::RaiseLocationButtonPressed();
    GameModel::EnemyHouseSprite = _imageMission;
    if (map) {
        if (engine::Transform* circle = map->SelectCircle.Get()) circle->set_position(transform().position());
        map->OnPressLocationButtonNewUI(_zoneIndex, _locationIndex, _imageMission);
    }
}

const engine::MethodTable& LocationButton::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<LocationButton>({{"OnPress", &LocationButton::OnPress}});
    return table;
}

} // namespace pinfolk
