/*
 * Checks the campaign table and its unlocking rules against a store opened anew for each test. A
 * completed location is one star, stars of a zone open further locations in that zone, and five
 * stars in one zone open the next. Tests mark locations complete through the helpers, without
 * playing them, and then ask for the lock state of zones and locations. The expected rows in the
 * first test also give the star requirements that the later tests rely on.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "model/CampaignTable.h"
#include "tests/engine/storage/TestDataDir.h"

namespace pinfolk::test {
namespace {

class CampaignTableTest : public ::testing::Test {
  protected:
    // The store is opened before the campaign is built, and each test counts on starting with no
    // location completed. A failed open ends the setup at once.
    void SetUp() override {
        engine::Log::SetQuiet(true);
        data_.emplace("campaign");
        ASSERT_TRUE(data_->OpenStore());
        CampaignTable::InitCampaign();
    }
    void TearDown() override {
        data_.reset();
        engine::Log::SetQuiet(false);
    }
    // Completion is set directly and ignores locks, so a test can complete a location that a
    // player could not reach yet.
    static void Complete(int zone, int index) { CampaignTable::GetLocation(zone, index).SetComplete(true); }
    // The second argument is a count, not an index: CompleteFirst(0, 4) completes 0_0 to 0_3 and
    // gives four stars.
    static void CompleteFirst(int zone, int count) {
        for (int i = 0; i < count; ++i)
            Complete(zone, i);
    }
    // Being optional, the store can be made in SetUp and closed in TearDown while logging is still
    // quiet.
    std::optional<TestDataDir> data_;
};

TEST_F(CampaignTableTest, TableHoldsEveryLocationOfTheFourZones) {
    // The stars column is the number of stars needed in the location's own zone, not the number it
    // awards. The rows must stay in zone and index order, since the loop below reads them one
    // after another.
    struct Row {
        const char* id;
        const char* title;
        int32_t background, playerCastle, enemyCastle, stars, unitTypes;
        bool orders;
    };
    const Row rows[] = {
        {"0_0", "Destroy the Obrisal Dynasty", 0, 0, 0, 0, 2, false},
        {"0_1", "The Ukhousian Dynasty must fall", 1, 0, 1, 1, 3, false},
        {"0_2", "Obliterate the Hosha Kingdom", 2, 1, 2, 1, 3, false},
        {"0_3", "Burn down the Oqaris Kingdom", 3, 1, 3, 2, 4, false},
        {"0_4", "Vanquish the Midour Dynasty", 4, 2, 4, 3, 4, false},
        {"0_5", "Destroy the Yiddearian Kingdom", 5, 2, 5, 4, 5, false},
        {"0_6", "Capture the Chaiyurus Dynasty", 6, 1, 6, 4, 5, false},
        {"1_0", "Defeat the Gaiyura Kingdom", 20, 3, 9, 0, 6, false},
        {"1_1", "Obliterate the Daequca Dynasty", 21, 4, 10, 0, 6, false},
        {"1_2", "The Elakrumor Kingdom must fall", 22, 4, 11, 0, 6, false},
        {"1_3", "Vanquish the Pheadora Dynasty", 15, 0, 15, 2, 6, true},
        {"1_4", "Defeat the Godel Kingdom", 18, 0, 13, 2, 7, true},
        {"1_5", "The Situs Kingdom must be destroyed", 29, 0, 12, 3, 7, true},
        {"1_6", "Destroy the Chaeris Empire", 28, 0, 14, 4, 7, true},
        {"2_0", "Destroy the Ledel Dynasty", 24, 0, 24, 0, 10, false},
        {"2_1", "Invade the Naemore Kingdom", 25, 0, 25, 1, 10, false},
        {"2_2", "Capture the Auprodour Empire", 30, 0, 26, 2, 10, false},
        {"2_3", "Destroy the Phira Empire", 31, 0, 27, 3, 10, false},
        {"2_4", "The Crousinao Empire must fall", 32, 0, 28, 3, 10, false},
        {"2_5", "Obliterate the Aslopotish Empire", 33, 0, 29, 4, 10, false},
        {"3_0", "Destroy the Ivagary Kingdom", 35, 0, 17, 0, 8, false},
        {"3_1", "The Doubbicuria Kingdom must fall", 36, 0, 18, 0, 8, false},
        {"3_2", "The Qaesrisal Dynasty must end", 37, 0, 19, 1, 8, false},
        {"3_3", "Destroy the Uvrusidel Kingdom", 38, 0, 20, 2, 8, false},
        {"3_4", "The Xeyeagary Kingdom must fall!", 39, 0, 30, 3, 9, false},
        {"3_5", "Obliterate the Ekraiccoburg Empire", 40, 0, 22, 4, 9, false},
        {"3_6", "Vanquish the Okathen Kingdom", 41, 0, 23, 4, 9, false},
    };
    ASSERT_EQ(CampaignTable::Zones.size(), 4u);
    EXPECT_EQ(CampaignTable::ZoneNames,
              (std::array<std::string, 4>{"Northumbria", "The Levant", "Alpha Centauri", "Hell"}));
    // This index runs on across zones and is not reset, so row 7 is location 1_0 after the seven
    // locations of zone 0.
    size_t at = 0;
    for (int z = 0; z < 4; ++z)
        for (int i = 0; i < CampaignTable::GetLocationCount(z); ++i, ++at) {
            // Stops before reading past the rows if the table holds more locations than expected;
            // the check after the loop catches a table that holds fewer.
            ASSERT_LT(at, std::size(rows));
            const Row& r = rows[at];
            const LocationInfo& l = CampaignTable::GetLocation(z, i);
            SCOPED_TRACE(r.id);
            EXPECT_EQ(l.locationId(), r.id);
            // The id must match the position in the table, so a swapped pair of rows cannot go
            // unnoticed.
            EXPECT_EQ(std::to_string(z) + "_" + std::to_string(i), r.id);
            EXPECT_EQ(l.title(), r.title);
            EXPECT_EQ(l.BackgroundIndex(), r.background);
            EXPECT_EQ(l.playerCastleIndex(), r.playerCastle);
            EXPECT_EQ(l.enemyCastleIndex(), r.enemyCastle);
            EXPECT_EQ(l.requiredStars(), r.stars);
            EXPECT_EQ(l.unitTypeCount(), r.unitTypes);
            EXPECT_EQ(l.showUnitActions(), r.orders);
        }
    EXPECT_EQ(at, std::size(rows));
    // A second build changes nothing.
    const LocationInfo* first = &CampaignTable::GetLocation(0, 0);
    CampaignTable::InitCampaign();
    // Comparing addresses shows that references taken earlier still point into the table after
    // another call.
    EXPECT_EQ(first, &CampaignTable::GetLocation(0, 0));
}

TEST_F(CampaignTableTest, FreshStoreOpensOnlyTheFirstLocation) {
    EXPECT_FALSE(CampaignTable::IsZoneLocked(0));
    for (int z = 1; z < 4; ++z)
        EXPECT_TRUE(CampaignTable::IsZoneLocked(z)) << z;
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 0));
    // Each location of zone 0 after the first needs at least one star, so none of them opens on an
    // empty store.
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(CampaignTable::IsLocationLocked(0, i)) << i;
}

TEST_F(CampaignTableTest, StarsOfTheOwnZoneOpenLocations) {
    Complete(0, 0);
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 1));
    // 0_1 and 0_2 both need one star, so a single win opens two locations; 0_3 needs two.
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 2));
    EXPECT_TRUE(CampaignTable::IsLocationLocked(0, 3));
    // Any two completed locations open 0_3, whichever they are.
    CampaignTable::GetLocation(0, 0).SetComplete(false);
    Complete(0, 2);
    // 0_6 needs four stars and is itself still locked here, yet its completion counts as a star
    // like any other.
    Complete(0, 6);
    EXPECT_EQ(CampaignTable::GetZoneStars(0), 2);
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 3));
    // Two stars fall short of the three that 0_4 needs.
    EXPECT_TRUE(CampaignTable::IsLocationLocked(0, 4));
}

TEST_F(CampaignTableTest, FiveStarsOpenTheNextZone) {
    CompleteFirst(0, 4);
    // Checks the edge of the rule: four stars keep the zone shut and the fifth opens it.
    EXPECT_TRUE(CampaignTable::IsZoneLocked(1));
    Complete(0, 4);
    EXPECT_FALSE(CampaignTable::IsZoneLocked(1));
    // These three need no stars of their own, so they open together with the zone.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(CampaignTable::IsLocationLocked(1, i)) << i;
    // 1_3 counts the stars of zone 1, not the five of zone 0.
    EXPECT_TRUE(CampaignTable::IsLocationLocked(1, 3));
    Complete(1, 0);
    Complete(1, 1);
    EXPECT_FALSE(CampaignTable::IsLocationLocked(1, 3));
    // Zone 2 looks at zone 1, which has two stars here; the five of zone 0 do not help.
    EXPECT_TRUE(CampaignTable::IsZoneLocked(2));
}

TEST_F(CampaignTableTest, LockedZoneLocksEveryLocation) {
    // Zone 2's stars would open 2_1 .. 2_3, but zone 1 has too few.
    CompleteFirst(2, 3);
    CompleteFirst(1, 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(CampaignTable::IsLocationLocked(2, i)) << i;
    // The fifth star of zone 1 opens zone 2 although zone 0 has none, so only the zone directly
    // before counts. The three stars already in zone 2 then take effect: 2_3 and 2_4 need three
    // and open, 2_5 needs four and stays locked.
    Complete(1, 4);
    EXPECT_FALSE(CampaignTable::IsLocationLocked(2, 0));
    EXPECT_FALSE(CampaignTable::IsLocationLocked(2, 3));
    EXPECT_FALSE(CampaignTable::IsLocationLocked(2, 4));
    EXPECT_TRUE(CampaignTable::IsLocationLocked(2, 5));
}

// Stars are counted from completed locations, not from wins. If the repeat added a second star,
// 0_3 would open.
TEST_F(CampaignTableTest, LocationCompletedTwiceIsOneStar) {
    Complete(0, 0);
    Complete(0, 0);
    EXPECT_EQ(CampaignTable::GetZoneStars(0), 1);
    EXPECT_TRUE(CampaignTable::IsLocationLocked(0, 3));
}

TEST_F(CampaignTableTest, LockQuestionIsLogged) {
    engine::LogCapture log;
    // The answers are ignored because only the log matters: asking about a location also asks
    // about its zone, and that question writes the line. The capture receives it even though SetUp
    // made the log quiet.
    CampaignTable::IsLocationLocked(1, 0);
    CampaignTable::IsLocationLocked(0, 0);
    EXPECT_TRUE(log.Contains("IsZoneLocked 1 = True"));
    EXPECT_TRUE(log.Contains("IsZoneLocked 0 = False"));
}

TEST_F(CampaignTableTest, ZoneUnlockNotificationIsStoredPerZone) {
    EXPECT_FALSE(CampaignTable::IsZoneUnlockNotificationShown(1));
    CampaignTable::SetZoneUnlockNotificationShown(1);
    EXPECT_TRUE(CampaignTable::IsZoneUnlockNotificationShown(1));
    EXPECT_FALSE(CampaignTable::IsZoneUnlockNotificationShown(2));
    // The key is the fixed prefix followed by the zone number. Changing either part would make
    // notifications already stored count as not shown.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ZONE_UNLOCKED_NOTIFICATION_SHOWED1", 0), 1);
}

} // namespace
} // namespace pinfolk::test
