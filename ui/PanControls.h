#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/widgets/PointerEvents.h"

namespace pinfolk {

// What the on-screen controls of both battles share: the four camera pans their buttons hold, the buttons
// panel, deploy toggle and selection switch they find by name, the deploy toggle's tint and the switch's
// label. Each battle's controls keep their own modes and camera switch.
class PanControls : public engine::Behaviour {
  public:
    static constexpr std::string_view kButtonsPanel = "Buttons";
    static constexpr std::string_view kDeployButton = "Deploy units button";
    static constexpr std::string_view kSwitchButton = "Switch selection mode button";

    bool panRight = false, panLeft = false, panUp = false, panDown = false;
    engine::Ref<engine::GameObject> buttonsPanel;
    engine::Ref<engine::GameObject> switchSelectionModeButton;
    engine::Ref<engine::GameObject> deployButton;

    // "left", "right", "up" or "down"; anything else is ignored.
    void moveCameraButtonDown(std::string_view direction);
    void moveCameraButtonUp(std::string_view direction);

    // The camera's move this frame for the held pans, summed before it is applied so that opposite
    // buttons cancel exactly.
    static engine::Vector3 PanStep(const engine::Transform& camera, bool left, bool right, bool up, bool down,
                                   float distance);

  protected:
    // Looks up the panel and the two buttons; the deploy toggle starts untinted.
    void FindButtons();
    // Moves the main camera by the held pans at the settings' speed; its transform when it moved.
    engine::Transform* PanCamera();
    void TintDeployButton(bool deploying);
    void LabelSwitchButton(bool moving);

  private:
    bool* Flag(std::string_view direction);
};

// A button that holds a pan direction of its controls while pressed.
class PanButton : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
  public:
    engine::Ref<PanControls> controls;
    std::string direction;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;
};

} // namespace pinfolk
