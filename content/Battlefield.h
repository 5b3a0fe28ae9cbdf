#pragma once

namespace engine {
class GameObject;
}

namespace pinfolk {

// Registers the battlefield templates: "Backgrounds/Background<N>", "PlayerCastles/PlayerCastle<N>",
// "EnemyCastles/EnemyCastle<N>" for every index the campaign uses, "EnemyArmies/EnemyArmyLevel<N>" for 0 to 25,
// and the effects "Game/Explosion" and "Game/NewUnitEffect". Reads castles.toml, backgrounds.toml and
// armies.toml from the content folder; a missing or wrong file is logged naming the file, entry and field and
// its templates are left out. Idempotent.
void RegisterBattlefieldContent();

// Builds the battle camera object "Main Camera" with its Camera, listener and the drag/keys/zoom controller,
// looking at the battlefield from its start marker. The caller places it in the "Game" scene.
engine::GameObject* BuildBattleCamera();

} // namespace pinfolk
