/*
 * Drives a battle as a small state machine whose state is the member function pointer frameStep,
 * called once per Update. Start selects RefreshGold, OnBattlePlay moves on to CheckBattleEnd, and
 * a result ends in IdleAfterVictory or IdleAfterDefeat. Button handlers compare frameStep with
 * these steps to decide whether they apply. Delayed work runs through Invoke by method name or
 * through routines, and results are shared with the Manager through BattleOutcome. The display is
 * optional throughout: without a GameUI the battle logic still runs.
 */
#include "game/GameController.h"

#include <string>

#include "battle/GameSounds.h"
#include "battle/TemplateSpawner.h"
#include "battle/UnitsRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/GameUI.h"
#include "game/Manager.h"
#include "model/Analytics.h"
#include "model/BattleOutcome.h"
#include "model/GameEvents.h"
#include "model/GameModel.h"
#include "model/InterstitialIntegration.h"

namespace pinfolk {
namespace {

// A destroyed unit left in a list is no unit.
bool HasLiveUnits(const GameModel::UnitList& units) {
    for (const auto& unit : units)
        if (unit) return true;
    return false;
}

GameUI* Hud() {
    return GameUI::Instance;
}

} // namespace

void GameController::Start() {
    if (engine::GameObject* sniper = _sniperMode.Get()) sniper->SetActive(false);
    if (engine::GameObject* rocket = _rocketMode.Get()) rocket->SetActive(false);
    GameModel::SetAddedFeatures(true);
    // The easy mode is a coin toss made only while none is stored. The result is saved together
    // with its flag, so later battles read the same mode back.
    if (!GameModel::IsEasyModeSet()) {
        engine::PlayerPrefs::Transaction draw;
        GameModel::SetEasyModeSet(true);
        GameModel::SetEasyModePref(engine::Random::value() > 0.5f);
    }
    // Must precede the start event below, which reports this value.
    GameModel::EasyMode = GameModel::GetEasyModePref();
    Analytics::LogEvent(Analytics::Events::StartLevel(GameModel::EasyMode));
    Instance = this;
    // A restart from the pause screen reloads the scene with the time scale still at 0, so each
    // battle sets it back to 1.
    engine::Time::set_timeScale(1.0f);
    GameModel::ResetBattle();
    Analytics::Init();
    UnitsRegistry::Init();
    frameStep = &GameController::RefreshGold;
    GameModel::RaiseBattleSceneStarted();
    // A desktop window never dims by itself, so there is no sleep timeout to lift.
    Invoke("ShowNewFeaturesBadge", 0.01f);
}

void GameController::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so a controller that has already
    // replaced it stays registered.
    if (Instance == this) Instance = nullptr;
}

void GameController::Update() {
    // Tested before the step runs, so a defeat declared by the Manager wins over this frame's army
    // check. EndByManagerDefeat leaves an idle step behind, which makes Undecided false and keeps
    // this from running twice.
    if (BattleOutcome::gameOver && Undecided()) EndByManagerDefeat();
    if (frameStep) (this->*frameStep)();
}

// True during placement and battle, false once either result is in and also before Start has set a
// step.
bool GameController::Undecided() const {
    return frameStep == &GameController::RefreshGold || frameStep == &GameController::CheckBattleEnd;
}

void GameController::ShowNewFeaturesBadge() {
    if (GameUI* hud = Hud())
        if (engine::GameObject* badge = hud->NewFeaturesImg.Get())
            badge->SetActive(GameModel::HasAddedFeatures());
}

void GameController::RefreshGold() {
    if (GameUI* hud = Hud()) hud->UpdateGold();
}

// Level 21 gives army 21. From level 22 on, successive coin tosses give 23 in half of the cases,
// 24 in a quarter, and 25 and 22 in an eighth each.
int GameController::ArmyNumber(int level) {
    if (level < 22) return level;
    if (engine::Random::value() > 0.5f) return 23;
    if (engine::Random::value() > 0.5f) return 24;
    if (engine::Random::value() > 0.5f) return 25;
    return 22;
}

void GameController::OnBattlePlay() {
    // Only the placement step may start a battle, so a second press cannot spawn another enemy
    // army.
    if (frameStep != &GameController::RefreshGold) return;
    if (GameUI* hud = Hud()) hud->SetBlackLoadingTemp();
    // Returning here leaves frameStep at RefreshGold, so the player can place units and press play
    // again.
    if (!HasLiveUnits(GameModel::PlayerTroops)) {
        GameEvents::ShowMessage("Pinfolk", "Place your units on the battlefield first!", "Okey!");
        return;
    }
    const int army = ArmyNumber(GameModel::Level());
    TemplateSpawner::Spawn("EnemyArmies/EnemyArmyLevel" + std::to_string(army), {0, 0, 0});
    if (GameUI* hud = Hud()) hud->SetBattleUI();
    GameEvents::PlacementGridHidden.Raise();
    // The attack order comes 0.22 seconds after the spawn, well within the first second in which
    // CheckBattleEnd decides nothing.
    Invoke("StartArmiesAttack", 0.22f);
    SetCameraControls(true);
    frameStep = &GameController::CheckBattleEnd;
    if (GameSounds* sounds = GameSounds::Instance) sounds->BattleStartSound(1.0f);
}

void GameController::StartArmiesAttack() {
    GameModel::PlayerAttack();
    GameModel::EnemyAttack();
}

void GameController::CheckBattleEnd() {
    battleTime += engine::Time::deltaTime();
    // No result is taken during the first second, so an enemy list that is still empty right after
    // the spawn does not count as a victory.
    if (battleTime <= 1.0f) return;
    game1SecPassed_ = true;
    BattleOutcome::game1SecPassed = true;
    // The enemy side is tested first: if both armies are gone in the same frame, the player wins.
    if (!HasLiveUnits(GameModel::EnemyTroops) || BattleOutcome::victory) {
        DeclareVictory();
        return;
    }
    if (!HasLiveUnits(GameModel::PlayerTroops)) SetYouLost();
}

void GameController::DeclareVictory() {
    GameModel::PlayerStandDown();
    // The argument is true only without a Manager. The routine then reloads the scene itself, 5
    // seconds after the victory; otherwise it only shows the victory screen after 2.
    StartCoroutine(AfterVictory(!Manager::Instance));
    GameModel::PlayerStop();
    // The Manager marks the location complete and leads on; without one the scene reloads.
    BattleOutcome::victory = true;
    InterstitialIntegration::AllowShowInterstitial = true;
    const int32_t level = GameModel::Level() + 1;
    // Stored with the level when the scene manager takes the victory: its location, and the tutorial after
    // its first battle (the first location of the first zone; the level is not raised yet).
    const bool earned = Manager::Instance && Manager::Instance->VictoryEarned();
    // `level` is already the raised number, so level == 1 means that the player was at level 0
    // until now. Without an earned victory or a current location a null location is passed.
    GameModel::StoreVictory(level, earned && GameModel::LocationInfo ? &*GameModel::LocationInfo : nullptr,
                            earned && GameModel::LocationIndex == 0 && level == 1);
    Analytics::LogEvent(Analytics::Events::LevelBy10(GameModel::HasAddedFeatures(), level));
    frameStep = &GameController::IdleAfterVictory;
}

// Defeat by losing the army: the screen appears after 2 seconds and the scene reloads half a
// second later. Changing frameStep ends the watch, so CheckBattleEnd cannot report a second
// result.
void GameController::SetYouLost() {
    engine::Time::set_timeScale(1.0f);
    InterstitialIntegration::AllowShowInterstitial = true;
    StartCoroutine(AfterDefeat());
    GameModel::EnemyStop();
    frameStep = &GameController::IdleAfterDefeat;
}

// Unlike SetYouLost, this shows the defeat screen at once and starts no routine, because a reload
// from here would compete with the Manager leading on.
void GameController::EndByManagerDefeat() {
    InterstitialIntegration::AllowShowInterstitial = true;
    GameModel::EnemyStop();
    if (GameUI* hud = Hud()) hud->SetYouLostUI();
    frameStep = &GameController::IdleAfterDefeat;
}

// The ways out of the end screens count unscaled time: a pause on the way must not strand the player.
engine::Routine GameController::AfterVictory(bool reload) {
    co_await engine::RealSeconds{2.0f};
    SetVictoryUI();
    if (!reload) co_return;
    co_await engine::RealSeconds{3.0f};
    ReloadLevel();
}

engine::Routine GameController::AfterDefeat() {
    co_await engine::RealSeconds{2.0f};
    SetYouLostUI();
    co_await engine::RealSeconds{0.5f};
    ReloadLevel();
}

void GameController::SetVictoryUI() {
    if (GameUI* hud = Hud()) hud->SetVictoryUI();
}

void GameController::SetYouLostUI() {
    if (GameUI* hud = Hud()) hud->SetYouLostUI();
}

void GameController::LoadBattleScene() {
    // Kept through the load, the next scene's CreateMusic adopts it and the music plays on.
    if (engine::GameObject* music = engine::GameObject::Find("Music")) {
        music->transform().SetParent(nullptr);
        engine::DontDestroyOnLoad(*music);
    }
    engine::SceneManager::LoadScene("Game");
}

void GameController::ReloadLevel() {
    LoadBattleScene();
}

void GameController::OnRestart() {
    if (GameUI* hud = Hud()) hud->SetBlackOverlay();
    ReloadLevel();
}

// Does nothing while the battle is undecided. After a defeat the Manager takes over only if it
// declared the defeat itself, which gameOver tells; a lost army reloads the battle even when a
// Manager exists.
void GameController::OnButtonContinue() {
    Manager* manager = Manager::Instance;
    if (frameStep == &GameController::IdleAfterVictory) {
        if (manager)
            manager->LeaveAfterVictory();
        else
            ReloadLevel();
    } else if (frameStep == &GameController::IdleAfterDefeat) {
        if (manager && BattleOutcome::gameOver)
            manager->BackToMap();
        else
            ReloadLevel();
    }
}

// Either reference may be empty or its object destroyed; the other control is still switched.
void GameController::SetCameraControls(bool enabled) {
    if (engine::Behaviour* inertia = _inertia.Get()) inertia->set_enabled(enabled);
    if (engine::Behaviour* move = _moveCamera.Get()) move->set_enabled(enabled);
}

void GameController::OnButtonPause() {
    engine::Time::set_timeScale(0.0f);
    SetCameraControls(false);
    if (GameUI* hud = Hud()) hud->SetPausedUI();
}

void GameController::OnButtonResume() {
    engine::Time::set_timeScale(1.0f);
    SetCameraControls(true);
    if (GameUI* hud = Hud()) hud->SetBattleUI();
}

void GameController::ClearPlayerCharacters() {
    // Walks backwards so that erasing an entry does not shift those still to be visited. The
    // reference is copied first, since erase invalidates the element, and each unit leaves the
    // list before it is destroyed. Entries whose unit is already gone are just erased.
    for (size_t i = GameModel::PlayerTroops.size(); i-- > 0;) {
        engine::Ref<engine::Transform> unit = GameModel::PlayerTroops[i];
        GameModel::PlayerTroops.erase(GameModel::PlayerTroops.begin() + static_cast<std::ptrdiff_t>(i));
        if (engine::Transform* t = unit.Get()) engine::Destroy(&t->gameObject());
    }
    GameEvents::PlacementGridRestarted.Raise();
    GameModel::ComputeStartGold();
    engine::Log::Info(" GameModel.PlayerTroops = " + std::to_string(GameModel::PlayerTroops.size()));
}

void GameController::OnButtonPremiumMode(PremiumMode mode) {
    // Premium modes can be entered only while the battle is being watched, not during placement or
    // after a result.
    if (frameStep != &GameController::CheckBattleEnd) return;
    engine::Log::Info("OnButtonPremiumMode " + std::string(ToString(mode)));
    GameUI* hud = Hud();
    switch (mode) {
    case PremiumMode::RPGMode:
        if (hud) hud->SetRocketMode();
        if (engine::GameObject* rocket = _rocketMode.Get()) rocket->SetActive(true);
        GameModel::FPSMode = true;
        GameModel::ModeSwitchTime = engine::Time::timeSinceLevelLoad();
        break;
    case PremiumMode::SniperMode:
        if (hud) hud->SetSniperMode();
        if (engine::GameObject* sniper = _sniperMode.Get()) sniper->SetActive(true);
        GameModel::FPSMode = true;
        GameModel::ModeSwitchTime = engine::Time::timeSinceLevelLoad();
        break;
    case PremiumMode::HealingMode:
        if (hud) hud->SetHealingBuffMode();
        // The reference is kept so that OnButtonBackToSpectatorMode can remove the power-up again.
        if (AddHealingBuff) healingBuff = AddHealingBuff(gameObject());
        break;
    default:
        break;
    }
}

// Common way out of all three premium modes. It undoes each one without asking which was active,
// so every step must tolerate a mode that was never entered.
void GameController::OnButtonBackToSpectatorMode() {
    GameModel::FPSMode = false;
    // Both rigs go, whichever mode was on: a rocket rig left active would keep its panel's state running.
    for (const engine::Ref<engine::GameObject>* rig : {&_sniperMode, &_rocketMode})
        if (engine::GameObject* go = rig->Get()) go->SetActive(false);
    if (GameUI* hud = Hud()) {
        hud->SetBattleUI();
        hud->HideHealingBuffMode();
        hud->ActivatePremiumButtons();
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Transform& t = camera->transform();
        t.set_localEulerAngles({36.139f, 0.0f, 0.0f});
        engine::Vector3 p = t.localPosition();
        // The sideways position x is kept, so the view returns to its start height and depth at
        // the place the player had reached.
        if (_cameraStartPos) p = {p.x, _cameraStartPos->y, _cameraStartPos->z};
        t.set_localPosition(p);
    }
    if (engine::Behaviour* buff = healingBuff.Get()) engine::Destroy(buff);
    healingBuff.Reset();
}

// Maps names to the methods without parameters that can be called by name. The strings given to
// Invoke, "ShowNewFeaturesBadge" and "StartArmiesAttack", appear here too, so renaming such a
// method means changing both places. The table is static: it is built on the first call and shared
// by all instances.
const engine::MethodTable& GameController::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<GameController>({
        {"OnBattlePlay", &GameController::OnBattlePlay},
        {"OnButtonPause", &GameController::OnButtonPause},
        {"OnButtonResume", &GameController::OnButtonResume},
        {"OnRestart", &GameController::OnRestart},
        {"ClearPlayerCharacters", &GameController::ClearPlayerCharacters},
        {"OnButtonBackToSpectatorMode", &GameController::OnButtonBackToSpectatorMode},
        {"OnButtonContinue", &GameController::OnButtonContinue},
        {"SetYouLost", &GameController::SetYouLost},
        {"SetVictoryUI", &GameController::SetVictoryUI},
        {"SetYouLostUI", &GameController::SetYouLostUI},
        {"ReloadLevel", &GameController::ReloadLevel},
        {"ShowNewFeaturesBadge", &GameController::ShowNewFeaturesBadge},
        {"StartArmiesAttack", &GameController::StartArmiesAttack},
    });
    return table;
}

} // namespace pinfolk
