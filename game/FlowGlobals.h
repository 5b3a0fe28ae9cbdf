#pragma once
#include "battle/BattleGlobals.h"

namespace pinfolk {

// The battle's globals, then the flow's and the map's Instance pointers.
void ResetFlowGlobals(GlobalsScope scope);

} // namespace pinfolk
