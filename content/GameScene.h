#pragma once

namespace pinfolk {

// Registers the battle scene "Game". Before it is loaded the unit, army, battlefield and music templates must
// be registered (RegisterUnitContent, RegisterArmyContent, RegisterBattlefieldContent,
// RegisterMusicTemplate).
void RegisterGameScene();

// Builds the battle scene into the current world; what the "Game" scene runs.
void BuildGameScene();

} // namespace pinfolk
