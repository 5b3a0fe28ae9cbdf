#pragma once
#include <string>
#include <string_view>

#include "model/TouchControls.h"
#include "ui/PanControls.h"

namespace pinfolk {

// The on-screen controls of the two-player battle, the twin of Mobile with flags of its own: camera pans,
// the deploy toggle and the selection switch, on a panel shown while the match is played. With fewer or
// more than two players present it hides the panel and does nothing else. Its object is named
// "Mobile multiplayer".
class MobileMultiplayer : public PanControls, public TouchControls {
  public:
    static constexpr std::string_view kObjectName = "Mobile multiplayer";

    static inline bool camEnabled = true;
    static inline bool deployMode = false;
    static inline bool selectionModeMove = false;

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
};

} // namespace pinfolk
