#pragma once

namespace engine {
class Transform;
}

namespace pinfolk {

// Builds the player's army pieces of the "Game" scene:
//  - the army builder object "CharacterManager" (a root object);
//  - the unit bar "Character panel", with its five tabs and one button per troop, under `panel`: the
//    placement-phase panel (or the canvas itself), so that it goes when that panel is hidden;
//  - the order buttons "Unit actions" under the root canvas above `panel`, so that they stay in battle;
//  - the placement grid "FormationButtons", a root object in the world.
// The troop list must have been loaded by RegisterArmyContent first.
void BuildArmyUi(engine::Transform& panel);

// Reads troops.toml from the content folder (the first time only) and registers the templates
// "Game/FormationButton" and, unless another has, "Game/NewUnitEffect". False, with one logged line per
// problem naming the file, the entry and the field, when the file is missing or wrong; the scene is then
// built without troops.
bool RegisterArmyContent();

} // namespace pinfolk
