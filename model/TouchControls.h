#pragma once

namespace pinfolk {

// The on-screen touch controls of a battle scene as the army builder sees them: deploy mode, which a
// selection ends, and whether touches may move the camera.
class TouchControls {
  public:
    virtual ~TouchControls() = default;
    virtual bool DeployModeOn() const = 0;
    virtual void ToggleDeployMode() = 0;
    virtual void SetCameraEnabled(bool enabled) = 0;
    // Taps order the selected units to a point instead of selecting them.
    virtual bool MoveModeOn() const { return false; }

    // The single-player battle's controls while they exist; none in a scene without them.
    static inline TouchControls* SinglePlayer = nullptr;
    // The two-player battle's controls while they exist.
    static inline TouchControls* TwoPlayer = nullptr;
};

} // namespace pinfolk
