#pragma once
#include "game/FlowGlobals.h"

namespace pinfolk {

// The flow's globals, then the user interface's: its Instance pointers and the camera's start pose.
void ResetUiGlobals(GlobalsScope scope);

} // namespace pinfolk
