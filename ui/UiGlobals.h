#pragma once
#include "services/ServicesGlobals.h"

namespace pinfolk {

// The flow's and the services' globals, then the user interface's: its Instance pointers and the camera's
// start pose.
void ResetUiGlobals(GlobalsScope scope);

} // namespace pinfolk
