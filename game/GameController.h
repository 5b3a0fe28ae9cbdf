#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/PremiumMode.h"

namespace pinfolk {

// Runs one single-player battle of the "Game" scene: placement, play, the watch over both armies, victory
// or defeat, the level raised after a victory, and leaving the scene. Also pause, resume, restart, clearing
// the placed army and the hands-on premium modes.
//
// With a Manager in the scene the two share one result: a victory by either (the enemy army gone, or the
// mission's goal) is processed once by each, this controller raising the level and the Manager marking
// the location complete and leading back to the map; a defeat declared by the Manager (castle fallen,
// surrender) ends this controller's watch and the Manager leads on.
class GameController : public engine::Behaviour {
  public:
    using Step = void (GameController::*)();

    static inline GameController* Instance = nullptr;

    // Camera controls: enabled while the battle runs, disabled during the pause.
    engine::Ref<engine::Behaviour> _inertia;
    engine::Ref<engine::Behaviour> _moveCamera;
    // The first-person rigs, inactive until their mode is entered.
    engine::Ref<engine::GameObject> _sniperMode;
    engine::Ref<engine::GameObject> _rocketMode;
    // The camera's start position of the battle view (its y and z are given back when a mode is left);
    // none keeps the camera's own.
    const engine::Vector3* _cameraStartPos = nullptr;
    // Adds the healing power-up to the controller's object when the healing mode is entered; none: the
    // mode only switches the display.
    static inline engine::Behaviour* (*AddHealingBuff)(engine::GameObject& owner) = nullptr;

    Step frameStep = nullptr;
    // Seconds the battle has run, counted by the end check.
    float battleTime = 0.0f;
    engine::Ref<engine::Behaviour> healingBuff;

    // False until the battle has run for more than a second.
    bool Game1SecPassed() const { return game1SecPassed_; }

    void OnBattlePlay();
    void OnButtonPause();
    void OnButtonResume();
    void OnRestart();
    void ClearPlayerCharacters();
    void OnButtonPremiumMode(PremiumMode mode);
    void OnButtonBackToSpectatorMode();
    // The victory and defeat screens' button: leaves at once, where the timer would have led.
    void OnButtonContinue();

    void SetYouLost();
    void SetVictoryUI();
    void SetYouLostUI();
    // Reloads the battle scene, keeping the music playing.
    void ReloadLevel();
    void ShowNewFeaturesBadge();
    void StartArmiesAttack();

    // Steps of frameStep.
    void RefreshGold();
    void CheckBattleEnd();
    void IdleAfterVictory() {}
    void IdleAfterDefeat() {}

    // The enemy army template of a level: the level itself up to 21, one of 22 to 25 at random above.
    static int ArmyNumber(int level);
    // Loads "Game"; the object "Music" is taken out of its parent first so that it survives the load.
    static void LoadBattleScene();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

  private:
    void DeclareVictory();
    engine::Routine AfterVictory(bool reload);
    engine::Routine AfterDefeat();
    void EndByManagerDefeat();
    void SetCameraControls(bool enabled);
    bool Undecided() const;

    bool game1SecPassed_ = false;
};

} // namespace pinfolk
