#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace pinfolk {

// Tutors the first battle (location 0 at level 0) step by step: swipe the camera to the enemy castle and
// back, place two gold miners, place three soldiers, then give the attack. Each step shows a text and an
// arrow at the control to use and waits for the player. Any other battle it leaves alone.
class TutorialController : public engine::Behaviour {
  public:
    using Step = void (TutorialController::*)();

    static constexpr std::string_view kSwipeText = "Swipe!";
    static constexpr std::string_view kMinersText = "Train 2 Gold Miners";
    static constexpr std::string_view kSoldiersText = "Train 3 Soldiers";

    engine::Ref<engine::Text> _tutorialText;
    engine::Ref<engine::GameObject> _tutorialTextPanel;
    engine::Ref<engine::GameObject> _castleIcons;
    engine::Ref<engine::GameObject> _arrowSwipeR, _arrowSwipeL;
    engine::Ref<engine::GameObject> _arrowGoldMiner, _arrowSoldier;
    engine::Ref<engine::GameObject> _arrowAttack;
    // The arrow at the play button, which gives the attack where the location hides the order buttons.
    engine::Ref<engine::GameObject> _arrowPlay;
    engine::Ref<engine::GameObject> _gameUI;
    engine::Ref<engine::GameObject> _unitActions;
    // The battle camera's pan: on for the swipe step while placing (it waits for play otherwise).
    engine::Ref<engine::Behaviour> _battleCamera;

    Step _tutorialAction = &TutorialController::EmptyStep;
    bool swipedRight = false;

    // Location 0 at level 0.
    static bool IsFirstBattle();
    // The camera's x against the castle markers, as the battle camera's checks.
    static bool CameraNearPlayerCastle();
    static bool CameraNearEnemyCastle();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    const engine::MethodTable& Methods() const override;

    // Steps and delayed calls.
    void EmptyStep() {}
    void SwipeWatch();
    void MinerWatch();
    void SoldierWatch();
    void AttackWait() {}
    void StartSwipeStep();
    void StartMinerStep();
    void StartSoldierStep();
    void ShowUnitActions();
    void StartAttackStep();
    void HideGameUI();
    void OnPlayerAttack();

  private:
    void ShowText(std::string_view text);
    void HideText();
    void HideAll();
    void EndStep();
    void SetBattleCamera(bool on);
    static bool OrdersOffered();

    bool subscribed_ = false;
    bool cameraLent_ = false;
};

// Points at the first mission of the campaign map until a location button has been pressed once.
class TutorialArrowFirstMission : public engine::Behaviour {
  public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLocationPressed();

  private:
    bool subscribed_ = false;
};

} // namespace pinfolk
