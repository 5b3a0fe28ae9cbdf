/*
 * Puts the battle's static state back to its starting values, the model's globals first. The scope
 * is passed on to the model and decides one thing here: whether the health bar warnings are
 * forgotten.
 */
#include "battle/BattleGlobals.h"

#include "battle/CastleVisuals.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/Damage.h"
#include "battle/EnemySpawner.h"
#include "battle/GameSounds.h"
#include "battle/MaterialsSettings.h"
#include "battle/ProjectileStats.h"

namespace pinfolk {

void ResetBattleGlobals(GlobalsScope scope) {
    ResetModelGlobals(scope);
    MaterialsSettings::Instance = nullptr;
    EnemySpawner::Instance = nullptr;
    EnemySpawner::Gold = 100.0f;
    PlayerCastleVisuals::Instance = nullptr;
    EnemyCastleVisuals::Instance = nullptr;
    CharacterManager::Instance = nullptr;
    CharacterManager::selectionMode = false;
    CharacterManager::target.Reset();
    CharacterManager::clickedPos = {0, 0, 0};
    CharacterManager::TrainedGoldMiners = 0;
    CharacterManager::TrainedSoldiers = 0;
    GameSounds::Instance = nullptr;
    // With another scope, unit types already warned about stay silent.
    if (scope == GlobalsScope::Run) Character::MissingHealthWarned.clear();
    ProjectileStats::Reset();
    Damage::Clear();
}

} // namespace pinfolk
