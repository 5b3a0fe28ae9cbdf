#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "model/TouchControls.h"
#include "ui/PanControls.h"

namespace pinfolk {

// The on-screen controls of the single-player battle: four camera-pan buttons, the deploy-mode toggle and
// the selection-mode switch, on a panel shown only while a battle is played. Its object is named "Mobile";
// the free camera moves by touch only while camEnabled, and the army builder's selection ends deploy mode.
class Mobile : public PanControls, public TouchControls {
  public:
    static constexpr std::string_view kObjectName = "Mobile";

    // For the whole run; each battle starts with deploy mode off, so a mode left on does not freeze the
    // next battle's camera.
    static inline bool camEnabled = true;
    static inline bool deployMode = false;
    static inline bool selectionModeMove = false;

    // World box the panned camera stays in; x also within the castles' camera markers when they exist.
    engine::Vector3 boundsMin{-1e9f, -1e9f, -1e9f};
    engine::Vector3 boundsMax{1e9f, 1e9f, 1e9f};

    void toggleDeployMode();
    void switchSelectionMode();

    bool DeployModeOn() const override { return deployMode; }
    void ToggleDeployMode() override { toggleDeployMode(); }
    void SetCameraEnabled(bool enabled) override { camEnabled = enabled; }

    // Whether the buttons panel shows: no start cover, no result, no settings menu.
    static bool BattleBeingPlayed();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void ClampToBounds(engine::Transform& camera) const;
};

} // namespace pinfolk
