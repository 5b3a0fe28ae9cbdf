/*
 * Holds the tracking switch in one process-wide flag, off until it is set; the setter changes the
 * flag before it writes the record.
 */
#include "engine/platform/EngineAnalytics.h"

#include "engine/platform/ServiceRecord.h"

namespace engine {
namespace {
bool limitUserTracking = false;
}

void EngineAnalytics::SetLimitUserTracking(bool limit) {
    limitUserTracking = limit;
    ServiceRecord::Write("engine analytics",
                         limit ? "limit user tracking = true" : "limit user tracking = false");
}

bool EngineAnalytics::LimitUserTracking() {
    return limitUserTracking;
}

} // namespace engine
