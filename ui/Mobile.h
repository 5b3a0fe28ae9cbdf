#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/widgets/PointerEvents.h"
#include "model/TouchControls.h"

namespace pinfolk {

// The on-screen controls of the single-player battle: four camera-pan buttons, the deploy-mode toggle and
// the selection-mode switch, on a panel shown only while a battle is played. Its object is named "Mobile";
// the free camera moves by touch only while camEnabled, and the army builder's selection ends deploy mode.
class Mobile : public engine::Behaviour, public TouchControls {
  public:
    static constexpr std::string_view kObjectName = "Mobile";
    static constexpr std::string_view kButtonsPanel = "Buttons";
    static constexpr std::string_view kDeployButton = "Deploy units button";
    static constexpr std::string_view kSwitchButton = "Switch selection mode button";

    // For the whole run; each battle starts with deploy mode off, so a mode left on does not freeze the
    // next battle's camera.
    static inline bool camEnabled = true;
    static inline bool deployMode = false;
    static inline bool selectionModeMove = false;

    bool panRight = false, panLeft = false, panUp = false, panDown = false;
    engine::Ref<engine::GameObject> buttonsPanel;
    engine::Ref<engine::GameObject> switchSelectionModeButton;
    engine::Ref<engine::GameObject> deployButton;
    // World box the panned camera stays in; x also within the castles' camera markers when they exist.
    engine::Vector3 boundsMin{-1e9f, -1e9f, -1e9f};
    engine::Vector3 boundsMax{1e9f, 1e9f, 1e9f};

    void moveCameraButtonDown(std::string_view direction);
    void moveCameraButtonUp(std::string_view direction);
    void toggleDeployMode();
    void switchSelectionMode();

    bool DeployModeOn() const override { return deployMode; }
    void ToggleDeployMode() override { toggleDeployMode(); }
    void SetCameraEnabled(bool enabled) override { camEnabled = enabled; }

    // The camera's move this frame for the held pans, summed before it is applied so that opposite
    // buttons cancel exactly.
    static engine::Vector3 PanStep(const engine::Transform& camera, bool left, bool right, bool up, bool down,
                                   float distance);
    // Whether the buttons panel shows: no start cover, no result, no settings menu.
    static bool BattleBeingPlayed();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    bool* Flag(std::string_view direction);
    void ClampToBounds(engine::Transform& camera) const;
};

// A button that holds a pan direction of the scene's Mobile while pressed.
class PanButton : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
  public:
    engine::Ref<Mobile> mobile;
    std::string direction;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;
};

} // namespace pinfolk
