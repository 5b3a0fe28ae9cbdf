#pragma once

namespace pinfolk {

// The two-player battle's templates: the player object (match controller, army builder, two castles, its
// camera), the networked units, their arrow and the networked effects; registered with the game's network
// manager as spawnable. Call before the scene is built.
void RegisterTwoPlayerTemplates();
// The battle scene around them: the field with its flags, the heads-up display, the result panel, the kill
// feed, the troop buttons, gold and bomb, the on-screen controls and the connection panel.
void BuildTwoPlayerBattle();

} // namespace pinfolk
