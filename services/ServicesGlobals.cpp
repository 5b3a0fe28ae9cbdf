/*
 * Clears the services' shared state: the flow's globals and Instance pointers for every scope, the
 * advert state, load count and random stream for any scope but Scene.
 */
#include "services/ServicesGlobals.h"

#include "services/InterstitialAdverts.h"
#include "services/MoreAppsButton.h"
#include "services/PrivacyPolicy.h"
#include "services/ServiceRandom.h"

namespace pinfolk {

void ResetServicesGlobals(GlobalsScope scope) {
    ResetFlowGlobals(scope);
    PrivacyPolicy::Instance = nullptr;
    MoreAppsButton::Instance = nullptr;
    if (scope == GlobalsScope::Scene) return;
    InterstitialAdverts::ResetRun();
    MoreAppsButton::_levelLoadCounter = 0;
    ServiceRandom::Reseed();
}

} // namespace pinfolk
