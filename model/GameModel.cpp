/*
 * Keeps the running battle's shared state and the player's stored progress behind static methods.
 * Units join and leave through Add and Remove, which change the transform and object lists
 * together and raise UnitListsVersion. The attack and defend methods store the order first and
 * then raise the events, and ResetBattle prepares the state for the next battle. Progress is read
 * through StoredFlags with a default for values not stored yet.
 */
#include "model/GameModel.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "model/StoredFlags.h"

#include <algorithm>

namespace pinfolk {
namespace {

// Removes one match at most; an item that isn't in the list is ignored.
template <class List, class Item> void EraseFirst(List& list, const Item& item) {
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

// Both lists grow together, so the same index means the same unit in each.
void Add(GameModel::UnitList& units, GameModel::UnitObjectList& objects, engine::Transform& unit) {
    units.emplace_back(&unit);
    objects.emplace_back(&unit.gameObject());
    ++GameModel::UnitListsVersion;
}

void Remove(GameModel::UnitList& units, GameModel::UnitObjectList& objects, engine::Transform& unit) {
    EraseFirst(units, engine::Ref<engine::Transform>(&unit));
    EraseFirst(objects, engine::Ref<engine::GameObject>(&unit.gameObject()));
    // Rises even if the unit was in neither list, so a new version doesn't prove that the lists
    // differ.
    ++GameModel::UnitListsVersion;
}

} // namespace

void GameModel::AddPlayerTroop(engine::Transform& unit) {
    Add(PlayerTroops, PlayerTroopObjects, unit);
    // Counts arrivals, and removal doesn't lower it: after 10 joined and 4 left, the list holds 6
    // and this stays 10.
    ++PlayerTroopsJoined;
}
void GameModel::RemovePlayerTroop(engine::Transform& unit) {
    Remove(PlayerTroops, PlayerTroopObjects, unit);
}
void GameModel::AddEnemyTroop(engine::Transform& unit) {
    Add(EnemyTroops, EnemyTroopObjects, unit);
    ++EnemyTroopsJoined;
}
void GameModel::RemoveEnemyTroop(engine::Transform& unit) {
    Remove(EnemyTroops, EnemyTroopObjects, unit);
}

void GameModel::PlayerAttack() {
    // Set before the events so that handlers already read the new order. The general change event
    // comes ahead of the specific one.
    PlayerOrder = ArmyOrder::Attack;
    OnPlayerOrderChanged.Raise();
    OnPlayerAttack.Raise();
}

void GameModel::PlayerDefend() {
    PlayerOrder = ArmyOrder::Defend;
    OnPlayerOrderChanged.Raise();
    OnPlayerDefend.Raise();
}

// PlayerOrder keeps its last value, so a handler learns of the stop from OnPlayerStop, not from
// the order.
void GameModel::PlayerStop() {
    OnPlayerOrderChanged.Raise();
    OnPlayerStop.Raise();
}

void GameModel::PlayerStandDown() {
    OnPlayerStandDown.Raise();
}

void GameModel::EnemyAttack() {
    EnemyOrder = ArmyOrder::Attack;
    OnEnemyOrderChanged.Raise();
    OnEnemyAttack.Raise();
}

void GameModel::EnemyDefend() {
    EnemyOrder = ArmyOrder::Defend;
    OnEnemyOrderChanged.Raise();
    OnEnemyDefend.Raise();
}

void GameModel::EnemyStop() {
    OnEnemyOrderChanged.Raise();
    OnEnemyStop.Raise();
}

void GameModel::RaiseBattleSceneStarted() {
    OnBattleSceneStarted.Raise();
}
void GameModel::RaiseLocationButtonPressed() {
    OnLocationButtonPressed.Raise();
}

void GameModel::ResetBattle() {
    ComputeStartGold();
    FPSMode = false;
    LastShotTime = 0.0f;
    ModeSwitchTime = 0.0f;
    PlayerOrder = ArmyOrder::Defend;
    GoldResources = {};
    PlayerMiners = {};
    PlayerTroops = {};
    EnemyMiners = {};
    EnemyTroops = {};
    PlayerTroopObjects = {};
    EnemyTroopObjects = {};
    PlayerTroopsJoined = EnemyTroopsJoined = 0;
    // Raised rather than zeroed, so a version remembered from the last battle can't match the
    // emptied lists.
    ++UnitListsVersion;
}

void GameModel::ComputeStartGold() {
    const int32_t level = Level();
    const int32_t cappedLevel = std::min(level, GoldLevelCap);
    const bool addedFeatures = HasAddedFeatures();
    int32_t bonus = 0;
    // Uses the uncapped level: 23 gets nothing, 24 gets 24 * 12 + 300 = 588, and from 50 on the
    // bonus stays at 900.
    if (addedFeatures && level > 23) bonus = std::clamp(level, 1, 50) * 12 + 300;
    Gold = cappedLevel * 44 + bonus + 200;
    // This ceiling applies with the added features only.
    if (addedFeatures && Gold > 1700) Gold = 1700;
}

std::string GameModel::Keys::TabShown(int tab) {
    return std::string(TabShownPrefix) + std::to_string(tab);
}

std::string GameModel::Keys::ZoneUnlockedNotification(int zone) {
    return std::string(ZoneUnlockedNotificationPrefix) + std::to_string(zone);
}

int32_t GameModel::Level() {
    // With nothing stored the level is 1, so the first battle's level 0 has to be stored
    // explicitly.
    return StoredFlags::GetInt(Keys::Level, 1);
}
void GameModel::SetLevel(int32_t level) {
    engine::PlayerPrefs::SetInt(Keys::Level, level);
}
void GameModel::StoreVictory(int32_t level, const pinfolk::LocationInfo* location, bool tutorialFinished) {
    // Lives until the method returns and so spans all the writes below. A null location is
    // skipped, and a false tutorialFinished leaves the stored flag as it is.
    engine::PlayerPrefs::Transaction victory;
    SetLevel(level);
    if (location) location->SetComplete(true);
    if (tutorialFinished) SetTutorialFinished(true);
}
bool GameModel::IsFirstLaunch() {
    // Defaults to true, unlike the other flags: an empty store means a first launch.
    return StoredFlags::GetBool(Keys::FirstLaunch, true);
}
void GameModel::SetFirstLaunch(bool value) {
    StoredFlags::SetBool(Keys::FirstLaunch, value);
}
bool GameModel::IsFirstMissionPressed() {
    return StoredFlags::GetBool(Keys::FirstMissionPressed, false);
}
void GameModel::SetFirstMissionPressed(bool value) {
    StoredFlags::SetBool(Keys::FirstMissionPressed, value);
}
bool GameModel::IsTutorialFinished() {
    return StoredFlags::GetBool(Keys::TutorialFinished, false);
}
void GameModel::SetTutorialFinished(bool value) {
    StoredFlags::SetBool(Keys::TutorialFinished, value);
}
int32_t GameModel::GetPlayerColor() {
    return StoredFlags::GetInt(Keys::PlayerColor, 0);
}
void GameModel::SetPlayerColor(int32_t color) {
    engine::PlayerPrefs::SetInt(Keys::PlayerColor, color);
}
bool GameModel::IsPlayerColorSet() {
    // Tells a chosen colour 0 from no choice, as GetPlayerColor returns 0 for both.
    return StoredFlags::GetBool(Keys::PlayerColorSet, false);
}
void GameModel::SetPlayerColorSet(bool value) {
    StoredFlags::SetBool(Keys::PlayerColorSet, value);
}
bool GameModel::IsTabShown(int tab) {
    return StoredFlags::GetBool(Keys::TabShown(tab), false);
}
void GameModel::SetTabShown(int tab) {
    StoredFlags::SetBool(Keys::TabShown(tab), true);
}
bool GameModel::HasAddedFeatures() {
    return StoredFlags::GetBool(Keys::AddedFeatures, false);
}
void GameModel::SetAddedFeatures(bool value) {
    StoredFlags::SetBool(Keys::AddedFeatures, value);
}
bool GameModel::GetEasyModePref() {
    return StoredFlags::GetBool(Keys::EasyModePrefs, false);
}
void GameModel::SetEasyModePref(bool easy) {
    StoredFlags::SetBool(Keys::EasyModePrefs, easy);
}
bool GameModel::IsEasyModeSet() {
    // Likewise separates a chosen normal mode from a preference never set.
    return StoredFlags::GetBool(Keys::EasyModeSet, false);
}
void GameModel::SetEasyModeSet(bool value) {
    StoredFlags::SetBool(Keys::EasyModeSet, value);
}

} // namespace pinfolk
