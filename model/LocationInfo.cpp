/*
 * Builds a location's two store keys from its id and reads or writes its completion through
 * StoredFlags, without keeping a copy of the flag in the object.
 */
#include "model/LocationInfo.h"

#include "model/Analytics.h"
#include "model/StoredFlags.h"

#include <utility>

namespace pinfolk {

LocationInfo::LocationInfo(std::string locationId, int32_t backgroundIndex, int32_t playerCastleIndex,
                           int32_t enemyCastleIndex, int32_t requiredStars, std::string title,
                           int32_t unitTypeCount, bool showUnitActions)
    : backgroundIndex_(backgroundIndex), playerCastleIndex_(playerCastleIndex),
      enemyCastleIndex_(enemyCastleIndex), requiredStars_(requiredStars), locationId_(std::move(locationId)),
      title_(std::move(title)), unitTypeCount_(unitTypeCount), showUnitActions_(showUnitActions) {}

std::string LocationInfo::CompleteKey() const {
    return locationId_ + "COMPLETE";
}

std::string LocationInfo::LogCompleteKey() const {
    return "LOG_COMPLETE" + locationId_;
}

bool LocationInfo::IsComplete() const {
    return StoredFlags::GetBool(CompleteKey(), false);
}

// Const because only the store changes; the object has no completion field to update.
void LocationInfo::SetComplete(bool value) const {
    StoredFlags::SetBool(CompleteKey(), value);
}

void LocationInfo::LogCompleteOnce() const {
    const std::string key = LogCompleteKey();
    if (StoredFlags::GetBool(key, false)) return;
    Analytics::LogEvent(Analytics::Events::Completed(locationId_));
    // Marked after the event is handed over, so a run stopped between the two lines reports again
    // later instead of losing the event.
    StoredFlags::SetBool(key, true);
}

} // namespace pinfolk
