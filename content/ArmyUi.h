#pragma once

namespace engine {
class Transform;
}

namespace pinfolk {

// Builds the player's army pieces of the "Game" scene under the given screen canvas: the army builder object
// "CharacterManager", the unit bar "Character panel" with its five tabs and one button per troop, the order
// buttons and the placement grid "FormationButtons" (placed in the world, not under the canvas). The troop
// list comes from content/data/troops.toml and must be loaded (LoadTroopContent) before the scene is built.
void BuildArmyUi(engine::Transform& canvas);

// Reads content/data/troops.toml from the given directory and registers "Game/FormationButton". False, with one
// log line naming the file, entry and field, when the file is missing or wrong. Idempotent.
bool RegisterArmyContent(const char* dataDir);

} // namespace pinfolk
