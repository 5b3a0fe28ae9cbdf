#pragma once
#include "model/Globals.h"

namespace pinfolk {

// The two-player battle's own globals: the match's shared panel and end flag, the army's selection mode and
// move marker. (The user interface's reset calls it beside the services'.)
void ResetNetGlobals(GlobalsScope scope);

} // namespace pinfolk
