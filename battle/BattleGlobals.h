#pragma once
#include "model/Globals.h"

namespace pinfolk {

// The model's globals, then the battle's: the Instance pointers, the army builder's selection mode and
// target, the spawner's gold.
void ResetBattleGlobals(GlobalsScope scope);

} // namespace pinfolk
