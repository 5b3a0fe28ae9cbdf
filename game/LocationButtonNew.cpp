/*
 * Runs a map button that shows stars and, on a tap, sends its zone and location indexes to the map
 * screen. Start settles visibility once from the campaign table, and OnPress checks the zone's
 * lock anew.
 */
#include "game/LocationButtonNew.h"

#include "game/MapScreenController.h"
#include "model/CampaignTable.h"

namespace pinfolk {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

} // namespace

void LocationButtonNew::Start() {
    _mapScreenController = MapScreenController::Instance;
    _isLocked = CampaignTable::IsLocationLocked(_zoneIndex, _locationIndex);
    // The stars are switched off separately from the button, so activating the button later does
    // not bring them back by itself.
    if (_isLocked) {
        Show(_lockImage, false);
        Show(_stars, false);
        gameObject().SetActive(false);
        return;
    }
    Show(_lockImage, false);
    Show(_stars, true);
}

void LocationButtonNew::OnPress() {
    if (CampaignTable::IsZoneLocked(_zoneIndex)) return;
    if (MapScreenController* map = _mapScreenController.Get())
        map->OnPressLocationButton(_zoneIndex, _locationIndex);
}

const engine::MethodTable& LocationButtonNew::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<LocationButtonNew>({{"OnPress", &LocationButtonNew::OnPress}});
    return table;
}

} // namespace pinfolk
