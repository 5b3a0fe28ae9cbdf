/*
 * Builds the sounds, loads the data files and registers the scenes, in that order. FirstScene asks
 * the scene registry, so it is to be called after RegisterGameContent; without "Map" it falls back
 * to "Game".
 */
#include "content/GameContent.h"
#include "content/ArmyColours.h"

#include "content/ArmyUi.h"
#include "content/Battlefield.h"
#include "content/GameScene.h"
#include "content/MapScene.h"
#include "content/OutroScenes.h"
#include "content/Scenery.h"
#include "content/ServiceScreens.h"
#include "content/SoundBank.h"
#include "content/TwoPlayerScene.h"
#include "content/UnitTemplates.h"
#include "content/UnitViewerScene.h"
#include "engine/core/SceneManager.h"

namespace pinfolk {

bool RegisterGameContent() {
    SoundBank::Build();
    // Every loader runs, so that all broken data files are reported at once.
    bool ok = RegisterUnitContent();
    // The call stands left of &&, because `ok && ...` would skip the remaining loaders after a
    // failure.
    ok = RegisterArmyContent() && ok;
    ok = RegisterBattlefieldContent() && ok;
    ok = RegisterSceneryContent() && ok;
    ok = RegisterMapScene() && ok;
    ok = RegisterArmyColours() && ok;
    ok = LoadServicesData() && ok;
    RegisterGameScene();
    RegisterOutroScenes();
    RegisterUnitViewerScene();
    RegisterTwoPlayerScene();
    return ok;
}

const char* FirstScene() {
    return engine::SceneManager::Has("Map") ? "Map" : "Game";
}

} // namespace pinfolk
