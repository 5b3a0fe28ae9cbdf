#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/LocationInfo.h"

namespace pinfolk {

// The fixed campaign: four zones of locations and the star rules that open them. Every completed location
// is one star of its zone; completion is read from the store at every question.
class CampaignTable {
  public:
    CampaignTable() = delete;

    static inline std::array<std::string, 4> ZoneNames;
    static inline std::vector<std::vector<LocationInfo>> Zones;
    // Stars of zone z - 1 that open zone z; entry 0 is never consulted, entry 4 opens no zone.
    static constexpr std::array<int32_t, 5> ZoneUnlockStars{0, 5, 5, 5, 5};

    // Builds the table on the first call of the run; later calls return at once.
    static void InitCampaign();
    static bool Built() { return built_; }

    // Zones 0 to 3 and indexes below GetLocationCount; out of range is a programmer's error.
    static const LocationInfo& GetLocation(int zone, int index);
    static int GetLocationCount(int zone);
    static int GetZoneStars(int zone);
    static int32_t GetZoneUnlockStars(int zone);
    static bool IsZoneLocked(int zone);
    static bool IsLocationLocked(int zone, int index);
    static bool IsZoneUnlockNotificationShown(int zone);
    static void SetZoneUnlockNotificationShown(int zone);

  private:
    static inline bool built_ = false;
};

} // namespace pinfolk
