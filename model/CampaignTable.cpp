/*
 * Holds the campaign as constant rows and turns them into LocationInfo lists in InitCampaign,
 * which must run before any location or star lookup. The star rules work on those lists: completed
 * locations are counted per zone, the previous zone's count opens a zone, and a zone's own count
 * opens its locations. Whether a zone's unlock notification was shown is kept apart, in the stored
 * flags.
 */
#include "model/CampaignTable.h"

#include <cassert>

#include "engine/core/Log.h"
#include "model/GameModel.h"
#include "model/StoredFlags.h"

namespace pinfolk {
namespace {

// The rows are filled by position, so a field added or moved here must be changed in every row.
// MakeZone passes them on in LocationInfo's order, where the title follows the stars.
struct Row {
    const char* id;
    const char* title;
    int32_t background, playerCastle, enemyCastle, stars, unitTypes;
    bool orders;
};

// The stars column counts completions within the same zone: "0_5" asks for 4, so four of the
// earlier locations must be done. Keep each value reachable from the locations that open before
// it.
constexpr Row kZone0[] = {
    {"0_0", "Destroy the Obrisal Dynasty", 0, 0, 0, 0, 2, false},
    {"0_1", "The Ukhousian Dynasty must fall", 1, 0, 1, 1, 3, false},
    {"0_2", "Obliterate the Hosha Kingdom", 2, 1, 2, 1, 3, false},
    {"0_3", "Burn down the Oqaris Kingdom", 3, 1, 3, 2, 4, false},
    {"0_4", "Vanquish the Midour Dynasty", 4, 2, 4, 3, 4, false},
    {"0_5", "Destroy the Yiddearian Kingdom", 5, 2, 5, 4, 5, false},
    {"0_6", "Capture the Chaiyurus Dynasty", 6, 1, 6, 4, 5, false},
};
constexpr Row kZone1[] = {
    {"1_0", "Defeat the Gaiyura Kingdom", 20, 3, 9, 0, 6, false},
    {"1_1", "Obliterate the Daequca Dynasty", 21, 4, 10, 0, 6, false},
    {"1_2", "The Elakrumor Kingdom must fall", 22, 4, 11, 0, 6, false},
    {"1_3", "Vanquish the Pheadora Dynasty", 15, 0, 15, 2, 6, true},
    {"1_4", "Defeat the Godel Kingdom", 18, 0, 13, 2, 7, true},
    {"1_5", "The Situs Kingdom must be destroyed", 29, 0, 12, 3, 7, true},
    {"1_6", "Destroy the Chaeris Empire", 28, 0, 14, 4, 7, true},
};
constexpr Row kZone2[] = {
    {"2_0", "Destroy the Ledel Dynasty", 24, 0, 24, 0, 10, false},
    {"2_1", "Invade the Naemore Kingdom", 25, 0, 25, 1, 10, false},
    {"2_2", "Capture the Auprodour Empire", 30, 0, 26, 2, 10, false},
    {"2_3", "Destroy the Phira Empire", 31, 0, 27, 3, 10, false},
    {"2_4", "The Crousinao Empire must fall", 32, 0, 28, 3, 10, false},
    {"2_5", "Obliterate the Aslopotish Empire", 33, 0, 29, 4, 10, false},
};
constexpr Row kZone3[] = {
    {"3_0", "Destroy the Ivagary Kingdom", 35, 0, 17, 0, 8, false},
    {"3_1", "The Doubbicuria Kingdom must fall", 36, 0, 18, 0, 8, false},
    {"3_2", "The Qaesrisal Dynasty must end", 37, 0, 19, 1, 8, false},
    {"3_3", "Destroy the Uvrusidel Kingdom", 38, 0, 20, 2, 8, false},
    {"3_4", "The Xeyeagary Kingdom must fall!", 39, 0, 30, 3, 9, false},
    {"3_5", "Obliterate the Ekraiccoburg Empire", 40, 0, 22, 4, 9, false},
    {"3_6", "Vanquish the Okathen Kingdom", 41, 0, 23, 4, 9, false},
};

template <size_t N> std::vector<LocationInfo> MakeZone(const Row (&rows)[N]) {
    std::vector<LocationInfo> zone;
    zone.reserve(N);
    for (const Row& r : rows)
        zone.emplace_back(r.id, r.background, r.playerCastle, r.enemyCastle, r.stars, r.title, r.unitTypes,
                          r.orders);
    return zone;
}

// The checks are asserts and disappear under NDEBUG, so callers must pass valid zones themselves;
// the cast keeps the parameter used in such a build.
void CheckZone(int zone) {
    assert(CampaignTable::Built() && "CampaignTable::InitCampaign must run first");
    assert(zone >= 0 && zone < static_cast<int>(CampaignTable::Zones.size()) && "campaign zone out of range");
    (void)zone;
}

} // namespace

void CampaignTable::InitCampaign() {
    // Returning early leaves the vectors untouched, which keeps references handed out by
    // GetLocation valid.
    if (built_) return;
    ZoneNames = {"Northumbria", "The Levant", "Alpha Centauri", "Hell"};
    Zones.clear();
    Zones.push_back(MakeZone(kZone0));
    Zones.push_back(MakeZone(kZone1));
    Zones.push_back(MakeZone(kZone2));
    Zones.push_back(MakeZone(kZone3));
    built_ = true;
}

const LocationInfo& CampaignTable::GetLocation(int zone, int index) {
    CheckZone(zone);
    assert(index >= 0 && index < GetLocationCount(zone) && "campaign location index out of range");
    return Zones[static_cast<size_t>(zone)][static_cast<size_t>(index)];
}

int CampaignTable::GetLocationCount(int zone) {
    CheckZone(zone);
    return static_cast<int>(Zones[static_cast<size_t>(zone)].size());
}

int CampaignTable::GetZoneStars(int zone) {
    CheckZone(zone);
    int stars = 0;
    for (const LocationInfo& location : Zones[static_cast<size_t>(zone)])
        if (location.IsComplete()) ++stars;
    return stars;
}

// Needs no built table, and accepts 4 as well, since the array has one entry more than there are
// zones.
int32_t CampaignTable::GetZoneUnlockStars(int zone) {
    assert(zone >= 0 && zone < static_cast<int>(ZoneUnlockStars.size()) && "zone out of range");
    return ZoneUnlockStars[static_cast<size_t>(zone)];
}

bool CampaignTable::IsZoneLocked(int zone) {
    // Zone 0 has no zone before it; without this line the count below would ask for zone -1.
    if (zone <= 0) return false;
    // Zone 1 opens with 5 of zone 0's 7 locations complete, zone 3 with 5 of zone 2's 6.
    return GetZoneStars(zone - 1) < GetZoneUnlockStars(zone);
}

bool CampaignTable::IsLocationLocked(int zone, int index) {
    engine::Log::Info("IsZoneLocked " + std::to_string(zone) + " = " +
                      (IsZoneLocked(zone) ? "True" : "False"));
    // The zone's lock must come first: "1_0" asks for 0 stars and would otherwise be open inside a
    // locked zone.
    if (IsZoneLocked(zone)) return true;
    return GetZoneStars(zone) < GetLocation(zone, index).requiredStars();
}

bool CampaignTable::IsZoneUnlockNotificationShown(int zone) {
    // A zone with no stored flag counts as not yet notified.
    return StoredFlags::GetBool(GameModel::Keys::ZoneUnlockedNotification(zone), false);
}

void CampaignTable::SetZoneUnlockNotificationShown(int zone) {
    StoredFlags::SetBool(GameModel::Keys::ZoneUnlockedNotification(zone), true);
}

} // namespace pinfolk
