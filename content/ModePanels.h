#pragma once

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace pinfolk {

class GameController;
class GameUI;

// Names of the hands-on modes' tappable objects (docs/input-script.md lists them).
namespace mode_names {
inline constexpr const char* kSniperButton = "Sniper mode button";
inline constexpr const char* kRocketButton = "Rocket mode button";
inline constexpr const char* kHealingButton = "Healing mode button";
inline constexpr const char* kSniperShoot = "Sniper shoot button";
inline constexpr const char* kSniperReload = "Sniper reload button";
inline constexpr const char* kSniperBack = "Sniper back button";
inline constexpr const char* kRocketShoot = "Rocket shoot button";
inline constexpr const char* kRocketReload = "Rocket reload button";
inline constexpr const char* kRocketBack = "Rocket back button";
inline constexpr const char* kHealingBack = "Healing back button";
} // namespace mode_names

// Magazine sizes of the two first-person modes.
inline constexpr int kSniperMagazine = 5;
inline constexpr int kRocketMagazine = 3;

// The premium-mode buttons, the sniper and rocket panels (crosshair, magazine, shoot, reload, back,
// joystick) with their controllers on the mode objects, the healing mode's back button, and the healing
// power-up's hook. `camera` is the battle camera the rocket launches from.
void BuildModePanels(GameController& flow, GameUI& hud, engine::Transform* camera);

} // namespace pinfolk
