/*
 * Puts static state back to its starting values, in two depths chosen by the scope. The services'
 * and network resets run first with the same scope, then the references and values tied to a scene
 * are cleared. A Scene reset ends there; a wider one goes on to terrain, engine settings, controls
 * and camera.
 */
#include "ui/UiGlobals.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "game/SniperRecoil.h"
#include "net/NetGlobals.h"
#include "ui/CamController.h"
#include "ui/CameraAspect.h"
#include "ui/FormationButtonsVisuals.h"
#include "ui/Inertia.h"
#include "ui/Mobile.h"
#include "ui/MobileMultiplayer.h"
#include "ui/NotificationUI.h"
#include "ui/SceneryBehaviours.h"
#include "ui/Settings.h"
#include "ui/StoredSettings.h"
#include "ui/TerrainVisuals.h"
#include "ui/UnitsSelectUI.h"

namespace pinfolk {

void ResetUiGlobals(GlobalsScope scope) {
    ResetServicesGlobals(scope);
    ResetNetGlobals(scope);
    MobileMultiplayer::ResetStatics();
    // Only the pointers are cleared; the objects they named are not destroyed here. UnitsSelectUI,
    // for one, sets its Instance again in Start.
    NotificationUI::Instance = nullptr;
    UnitsSelectUI::Instance = nullptr;
    Inertia::Instance = nullptr;
    FormationButtonsVisuals::Instance = nullptr;
    SniperRecoil::AddedHeight = SniperRecoil::Lift = 0.0f;
    SceneVisuals::Instance = {};
    Settings::settingsMenuStatic.Reset();
    CamController::MultiplayerCamEnabled = nullptr;
    // What must survive a scene change belongs below this return, and what refers to objects of a
    // scene belongs above it.
    if (scope == GlobalsScope::Scene) return;
    TerrainVisuals::terrainTint = {0, 0, 0, 0};
    TerrainVisuals::terrainRotation = 0;
    TerrainVisuals::randomBiome = 0;
    TerrainVisuals::randomBiomeLevel = 0;
    CameraAspect::CameraStartPos = {0, 0, 0};
    engine::QualitySettings::Reset();
    engine::AudioListener::set_volume(1.0f);
    // The on-screen controls' modes and the free camera's settings hold for the whole run.
    Mobile::camEnabled = true;
    Mobile::deployMode = false;
    Mobile::selectionModeMove = false;
    // Reads the default of the setting, not a value the player has saved, so a saved speed has to
    // be applied again after this reset.
    CamController::movespeed = StoredSettings::Get(StoredSettings::Keys::CamMoveSpeed).defaultValue;
    CamController::zoomSpeed = StoredSettings::Get(StoredSettings::Keys::CamZoomSpeed).defaultValue;
    CamController::mouseSensitivity =
        StoredSettings::Get(StoredSettings::Keys::CamMouseSensitivity).defaultValue;
    CamController::clampAngle = StoredSettings::Get(StoredSettings::Keys::CamClampAngle).defaultValue;
    Inertia::UseMousePath = true;
}

} // namespace pinfolk
