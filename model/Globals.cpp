/*
 * Puts the model layer's static state back to its starting values, in two depths. A Scene reset
 * empties the battle's object lists, counters, modes and control pointer, then returns. A Run
 * reset clears the world before all that and afterwards goes on to the player's choices, the
 * events and the remaining flags.
 */
#include "model/Globals.h"

#include "engine/core/World.h"
#include "model/BattleOutcome.h"
#include "model/GameEvents.h"
#include "model/GameModel.h"
#include "model/InterstitialIntegration.h"
#include "model/TouchControls.h"

namespace pinfolk {

void ResetModelGlobals(GlobalsScope scope) {
    if (scope == GlobalsScope::Run) engine::World::Reset();
    BattleOutcome::Reset();
    GameModel::GoldResources = {};
    GameModel::PlayerCastlePieces = {};
    GameModel::EnemyCastlePieces = {};
    GameModel::Characters = {};
    GameModel::PlayerMiners = {};
    GameModel::PlayerTroops = {};
    GameModel::PlayerTroopObjects = {};
    GameModel::EnemyMiners = {};
    GameModel::EnemyTroops = {};
    GameModel::EnemyTroopObjects = {};
    GameModel::PlayerTroopsJoined = GameModel::EnemyTroopsJoined = 0;
    // The version goes up instead of back to 0: a copy taken at version 7 now meets 8 and knows it
    // is stale, whereas a restarted count could reach 7 again with other contents.
    ++GameModel::UnitListsVersion;
    GameModel::FPSMode = false;
    GameModel::LastShotTime = 0.0f;
    GameModel::ModeSwitchTime = 0.0f;
    TouchControls::SinglePlayer = nullptr;
    if (scope == GlobalsScope::Scene) return;

    GameModel::Gold = 0;
    GameModel::PlayerOrder = ArmyOrder::Defend;
    GameModel::EnemyOrder = ArmyOrder::Defend;
    GameModel::LocationInfo.reset();
    GameModel::LocationIndex = 0;
    GameModel::EnemyHouseSprite.reset();
    GameModel::EnemyColor = 0;
    GameModel::Biome = TerrainBiome{0};
    GameModel::EasyMode = false;
    // Reached in a Run reset only, so listeners added before a scene change stay subscribed.
    for (engine::Event* e :
         {&GameModel::OnPlayerOrderChanged, &GameModel::OnEnemyOrderChanged, &GameModel::OnPlayerAttack,
          &GameModel::OnPlayerDefend, &GameModel::OnPlayerStop, &GameModel::OnPlayerStandDown,
          &GameModel::OnEnemyAttack, &GameModel::OnEnemyDefend, &GameModel::OnEnemyStop,
          &GameModel::OnBattleSceneStarted, &GameModel::OnLocationButtonPressed,
          &GameEvents::PlacementGridHidden, &GameEvents::PlacementGridRestarted})
        e->Clear();
    GameEvents::messagePresenter = nullptr;
    InterstitialIntegration::AllowShowInterstitial = false;
    FrameRate::fps = 0.0f;
}

} // namespace pinfolk
