#include "ui/UiGlobals.h"

#include "ui/SceneryBehaviours.h"
#include "ui/TerrainVisuals.h"

#include "ui/CameraAspect.h"
#include "ui/FormationButtonsVisuals.h"
#include "ui/Inertia.h"
#include "ui/NotificationUI.h"
#include "ui/SniperRecoil.h"
#include "ui/UnitsSelectUI.h"

namespace pinfolk {

void ResetUiGlobals(GlobalsScope scope) {
    ResetServicesGlobals(scope);
    NotificationUI::Instance = nullptr;
    UnitsSelectUI::Instance = nullptr;
    Inertia::Instance = nullptr;
    FormationButtonsVisuals::Instance = nullptr;
    SniperRecoil::AddedHeight = 0.0f;
    SceneVisuals::Instance = {};
    if (scope == GlobalsScope::Scene) return;
    TerrainVisuals::terrainTint = {0, 0, 0, 0};
    TerrainVisuals::terrainRotation = 0;
    TerrainVisuals::randomBiome = 0;
    TerrainVisuals::randomBiomeLevel = 0;
    CameraAspect::CameraStartPos = {0, 0, 0};
    Inertia::UseMousePath = true;
}

} // namespace pinfolk
