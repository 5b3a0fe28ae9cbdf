#pragma once
#include "game/FlowGlobals.h"

namespace pinfolk {

// The flow's globals, then the services': their Instance pointers, and for a run the advert counters, the
// networks' set-up and the more-apps load count.
void ResetServicesGlobals(GlobalsScope scope);

} // namespace pinfolk
