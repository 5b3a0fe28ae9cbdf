#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/widgets/PointerEvents.h"
#include "model/TouchControls.h"

namespace pinfolk {

// The on-screen controls of the two-player battle, the twin of Mobile with flags of its own: camera pans,
// the deploy toggle and the selection switch, on a panel shown while the match is played. With fewer or
// more than two players present it hides the panel and does nothing else. Its object is named
// "Mobile multiplayer".
class MobileMultiplayer : public engine::Behaviour, public TouchControls {
  public:
    static constexpr std::string_view kObjectName = "Mobile multiplayer";
    static constexpr std::string_view kButtonsPanel = "Buttons";
    static constexpr std::string_view kDeployButton = "Deploy units button";
    static constexpr std::string_view kSwitchButton = "Switch selection mode button";

    static inline bool camEnabled = true;
    static inline bool deployMode = false;
    static inline bool selectionModeMove = false;

    bool panRight = false, panLeft = false, panUp = false, panDown = false;
    engine::Ref<engine::GameObject> buttonsPanel;
    engine::Ref<engine::GameObject> switchSelectionModeButton;
    engine::Ref<engine::GameObject> deployButton;

    void moveCameraButtonDown(std::string_view direction);
    void moveCameraButtonUp(std::string_view direction);
    void toggleDeployMode();
    void switchSelectionMode();

    bool DeployModeOn() const override { return deployMode; }
    void ToggleDeployMode() override { toggleDeployMode(); }
    void SetCameraEnabled(bool enabled) override { camEnabled = enabled; }
    bool MoveModeOn() const override { return selectionModeMove; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    static void ResetStatics();

  private:
    bool* Flag(std::string_view direction);
};

// A button that holds a pan direction of the two-player controls while pressed.
class MultiplayerPanButton : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
  public:
    engine::Ref<MobileMultiplayer> controls;
    std::string direction;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;
};

} // namespace pinfolk
