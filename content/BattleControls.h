#pragma once

namespace engine {
class Behaviour;
class GameObject;
class Transform;
} // namespace engine

namespace pinfolk {

class Mobile;
class Settings;

// The settings menu on its own canvas (above the HUD) and the "Settings button" that opens it, placed on
// `hud`. In the two-player scene `multiplayer` keeps the game running while the menu is open.
Settings* BuildSettingsMenu(engine::Transform& hud, bool multiplayer);

// The on-screen controls: the object "Mobile" and its panel "Buttons" on `hud` (four pan buttons, the
// deploy toggle and the selection switch).
Mobile* BuildTouchControls(engine::Transform& hud);

// The first-battle tutorial: its text, arrows and castle markers on `hud`, pointing at the unit bar's
// first two buttons, the order buttons and the play button, which must be built already.
void BuildTutorial(engine::Transform& hud, engine::GameObject* gameUI, engine::Behaviour* battleCamera);

// The map's arrow at the first mission, over the location button `firstMission`.
void BuildFirstMissionArrow(engine::GameObject& firstMission);

} // namespace pinfolk
