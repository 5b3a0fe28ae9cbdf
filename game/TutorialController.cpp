/*
 * Runs the first battle's tutorial as a state machine: a start method shows the hints and points
 * _tutorialAction at a watch method, which Update calls until the player has done what was asked.
 * The watch then calls EndStep, which hides the hints and parks on EmptyStep, and schedules the
 * next start by name with Invoke. The attack step has nothing to poll and ends on the
 * OnPlayerAttack event instead. The second class removes the campaign map's arrow and stores that
 * a location has been pressed.
 */
#include "game/TutorialController.h"

#include <string>

#include "battle/CastleVisuals.h"
#include "battle/CharacterManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Text.h"
#include "model/GameModel.h"

namespace pinfolk {
namespace {

// A reference that yields no object is skipped, so callers need no check for a missing arrow or
// panel.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

// The 0 returned without a main camera is never compared with a marker: both callers test for the
// camera first.
float CameraX() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform().position().x : 0.0f;
}

} // namespace

const engine::MethodTable& TutorialController::Methods() const {
    // These are the names this class passes to Invoke; renaming one means changing it in both
    // places.
    static const engine::MethodTable table = engine::MakeMethods<TutorialController>({
        {"StartSwipeStep", &TutorialController::StartSwipeStep},
        {"StartMinerStep", &TutorialController::StartMinerStep},
        {"StartSoldierStep", &TutorialController::StartSoldierStep},
        {"ShowUnitActions", &TutorialController::ShowUnitActions},
        {"StartAttackStep", &TutorialController::StartAttackStep},
        {"HideGameUI", &TutorialController::HideGameUI},
    });
    return table;
}

bool TutorialController::IsFirstBattle() {
    return GameModel::LocationIndex == 0 && GameModel::Level() == 0;
}

bool TutorialController::OrdersOffered() {
    return GameModel::LocationInfo && GameModel::LocationInfo->showUnitActions();
}

// With the marker at x = -20 the camera counts as near below -10. A missing castle, marker or
// camera gives false, so the swipe step goes on waiting.
bool TutorialController::CameraNearPlayerCastle() {
    const PlayerCastleVisuals* castle = PlayerCastleVisuals::Instance;
    return castle && castle->CameraMinX && engine::Camera::main() &&
           CameraX() < castle->CameraMinX->position().x + 10.0f;
}

bool TutorialController::CameraNearEnemyCastle() {
    const EnemyCastleVisuals* castle = EnemyCastleVisuals::Instance;
    return castle && castle->CameraMaxX && engine::Camera::main() &&
           CameraX() > castle->CameraMaxX->position().x - 7.0f;
}

void TutorialController::Start() {
    // The counters are static and would carry over from an earlier battle; MinerWatch and
    // SoldierWatch compare them as totals of this one.
    CharacterManager::TrainedGoldMiners = 0;
    CharacterManager::TrainedSoldiers = 0;
    // Runs before the first-battle test so that hints left active in the scene vanish in other
    // battles too.
    EndStep();
    if (!IsFirstBattle()) return;
    Invoke("HideGameUI", 0.1f);
    // Repeats the hiding just after the swipe step starts. It can't undo StartMinerStep, which
    // shows the UI again at 2.5 s at the earliest.
    Invoke("HideGameUI", 1.6f);
    Invoke("StartSwipeStep", 1.5f);
    Show(_unitActions, false);
}

void TutorialController::Update() {
    if (_tutorialAction) (this->*_tutorialAction)();
}

void TutorialController::OnEnable() {
    if (subscribed_ || !IsFirstBattle()) return;
    GameModel::OnPlayerAttack.Subscribe(this, &TutorialController::OnPlayerAttack);
    subscribed_ = true;
}

void TutorialController::OnDisable() {
    // Goes by the flag, not by IsFirstBattle, whose answer can change when a new level is stored.
    if (!subscribed_) return;
    GameModel::OnPlayerAttack.Unsubscribe(this, &TutorialController::OnPlayerAttack);
    subscribed_ = false;
}

void TutorialController::ShowText(std::string_view text) {
    if (engine::Text* t = _tutorialText.Get()) t->set_text(text);
    Show(_tutorialTextPanel, true);
    engine::Log::Info("Tutorial: " + std::string(text));
}

void TutorialController::HideText() {
    Show(_tutorialTextPanel, false);
}

void TutorialController::HideAll() {
    HideText();
    for (const auto* arrow : {&_castleIcons, &_arrowSwipeR, &_arrowSwipeL, &_arrowGoldMiner, &_arrowSoldier,
                              &_arrowAttack, &_arrowPlay})
        Show(*arrow, false);
}

void TutorialController::EndStep() {
    _tutorialAction = &TutorialController::EmptyStep;
    HideAll();
}

void TutorialController::HideGameUI() {
    Show(_gameUI, false);
}

// cameraLent_ records that the tutorial itself switched the camera on. A camera that was already
// enabled is not marked, and so stays enabled when the swipe step ends.
void TutorialController::SetBattleCamera(bool on) {
    engine::Behaviour* camera = _battleCamera.Get();
    if (!camera) return;
    if (on && !camera->enabled()) {
        camera->set_enabled(true);
        cameraLent_ = true;
    } else if (!on && cameraLent_) {
        camera->set_enabled(false);
        cameraLent_ = false;
    }
}

void TutorialController::StartSwipeStep() {
    Show(_arrowSwipeR, true);
    Show(_arrowSwipeL, false);
    ShowText(kSwipeText);
    Show(_castleIcons, true);
    SetBattleCamera(true);
    _tutorialAction = &TutorialController::SwipeWatch;
}

void TutorialController::SwipeWatch() {
    // swipedRight splits the step into two legs: first the enemy castle, then the way back, which
    // is tested from the next frame on.
    if (!swipedRight) {
        if (!CameraNearEnemyCastle()) return;
        swipedRight = true;
        if (!Shown(_arrowSwipeL)) {
            Show(_arrowSwipeR, false);
            Show(_arrowSwipeL, true);
            ShowText(kSwipeText);
        }
        return;
    }
    if (!CameraNearPlayerCastle()) return;
    // The watch must be replaced before the delay starts, or it would succeed again every frame
    // and schedule the miner step each time.
    EndStep();
    SetBattleCamera(false);
    Invoke("StartMinerStep", 1.0f);
}

void TutorialController::StartMinerStep() {
    Show(_arrowGoldMiner, true);
    Show(_gameUI, true);
    ShowText(kMinersText);
    _tutorialAction = &TutorialController::MinerWatch;
}

void TutorialController::MinerWatch() {
    if (CharacterManager::TrainedGoldMiners <= 1) return;
    EndStep();
    Invoke("StartSoldierStep", 1.0f);
}

void TutorialController::StartSoldierStep() {
    Show(_arrowSoldier, true);
    Show(_gameUI, true);
    ShowText(kSoldiersText);
    _tutorialAction = &TutorialController::SoldierWatch;
}

void TutorialController::SoldierWatch() {
    // Passes at the third soldier, as MinerWatch does at the second miner.
    if (CharacterManager::TrainedSoldiers <= 2) return;
    EndStep();
    // Where the location hides the order buttons the play button gives the attack, and it is the next
    // thing to press: its hint follows at once.
    if (!OrdersOffered()) {
        Invoke("StartAttackStep", 1.0f);
        return;
    }
    // The order buttons appear one second before the arrow that points at them.
    Invoke("ShowUnitActions", 26.0f);
    Invoke("StartAttackStep", 27.0f);
}

void TutorialController::ShowUnitActions() {
    Show(_unitActions, true);
}

void TutorialController::StartAttackStep() {
    // Play pressed already: the attack it gave came before its hint, and the hint would point at nothing.
    if (!OrdersOffered() && !Shown(_gameUI)) return;
    _tutorialAction = &TutorialController::AttackWait;
    Show(OrdersOffered() ? _arrowAttack : _arrowPlay, true);
}

void TutorialController::OnPlayerAttack() {
    // An attack given during an earlier step is ignored here, so that step's hints stay up.
    if (_tutorialAction == &TutorialController::AttackWait) EndStep();
}

void TutorialArrowFirstMission::Start() {
    // Also stores the press for a player who has only finished the tutorial.
    if (GameModel::IsFirstMissionPressed() || GameModel::IsTutorialFinished()) OnLocationPressed();
}

void TutorialArrowFirstMission::OnEnable() {
    if (subscribed_) return;
    GameModel::OnLocationButtonPressed.Subscribe(this, &TutorialArrowFirstMission::OnLocationPressed);
    subscribed_ = true;
}

void TutorialArrowFirstMission::OnDisable() {
    if (!subscribed_) return;
    GameModel::OnLocationButtonPressed.Unsubscribe(this, &TutorialArrowFirstMission::OnLocationPressed);
    subscribed_ = false;
}

void TutorialArrowFirstMission::OnLocationPressed() {
    GameModel::SetFirstMissionPressed(true);
    engine::Destroy(&gameObject());
}

} // namespace pinfolk
