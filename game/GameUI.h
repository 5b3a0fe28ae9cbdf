#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace pinfolk {

// The battle screen's panels, switched as the battle flow asks; the gold balance and the level label.
class GameUI : public engine::Behaviour {
  public:
    static inline GameUI* Instance = nullptr;

    // The placement-phase interface.
    engine::Ref<engine::GameObject> _gameUI;
    engine::Ref<engine::Text> _goldText;
    engine::Ref<engine::GameObject> _victoryUI;
    engine::Ref<engine::GameObject> _youLostUI;
    engine::Ref<engine::GameObject> _battleUI;
    engine::Ref<engine::GameObject> _pauseUI;
    engine::Ref<engine::GameObject> _sniperUI;
    engine::Ref<engine::GameObject> _rocketUI;
    engine::Ref<engine::GameObject> _joystickUI;
    // Shown before a restart.
    engine::Ref<engine::GameObject> _blackLoadingOverlay;
    engine::Ref<engine::GameObject> _premiumButtons;
    engine::Ref<engine::GameObject> _premiumButtons2;
    engine::Ref<engine::Text> _levelText;
    // Shown when play is pressed.
    engine::Ref<engine::GameObject> _blackLoadingTemp;
    engine::Ref<engine::GameObject> NewFeaturesImg;
    engine::Ref<engine::GameObject> _healingTutorial;
    // Charge of the healing power-up, 0 to 1.
    engine::Ref<engine::Slider> HealthSlider;
    engine::Ref<engine::GameObject> HealthBarGlow;
    engine::Ref<engine::GameObject> _canvasUI;
    engine::Ref<engine::GameObject> _mainCamera;

    void SetBattleUI();
    void SetPausedUI();
    void SetVictoryUI();
    void SetYouLostUI();
    void SetSniperMode();
    void SetRocketMode();
    // The battle interface stays.
    void SetHealingBuffMode();
    void HideHealingBuffMode();
    void ActivatePremiumButtons();
    void SetBlackLoadingTemp();
    void SetBlackOverlay();
    void ReturnToBattleUI();
    void UpdateGold();

    void Start() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

  private:
    void HidePanels();
};

} // namespace pinfolk
