/*
 * Resets the two multiplayer managers' static state by calling each class's own ResetStatics.
 */
#include "net/NetGlobals.h"

#include "net/CharacterManagerMultiplayer.h"
#include "net/GameManagerMultiplayer.h"

namespace pinfolk {

void ResetNetGlobals(GlobalsScope) {
    GameManagerMultiplayer::ResetStatics();
    CharacterManagerMultiplayer::ResetStatics();
}

} // namespace pinfolk
