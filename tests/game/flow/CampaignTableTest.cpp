#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "model/CampaignTable.h"

namespace pinfolk::test {
namespace {

class CampaignTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        dir_ = std::filesystem::temp_directory_path() /
               ("pinfolk-campaign-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::DataDir::Set(dir_);
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / "prefs.sqlite3"));
        CampaignTable::InitCampaign();
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::DataDir::Set({});
        std::filesystem::remove_all(dir_);
        engine::Log::SetQuiet(false);
    }
    static void Complete(int zone, int index) { CampaignTable::GetLocation(zone, index).SetComplete(true); }
    static void CompleteFirst(int zone, int count) {
        for (int i = 0; i < count; ++i)
            Complete(zone, i);
    }
    std::filesystem::path dir_;
};

TEST_F(CampaignTableTest, TableHoldsFourZonesOfTheirLocations) {
    ASSERT_EQ(CampaignTable::Zones.size(), 4u);
    EXPECT_EQ(CampaignTable::ZoneNames[0], "Northumbria");
    EXPECT_EQ(CampaignTable::ZoneNames[3], "Hell");
    const int counts[] = {7, 7, 6, 7};
    for (int z = 0; z < 4; ++z) {
        ASSERT_EQ(CampaignTable::GetLocationCount(z), counts[z]);
        for (int i = 0; i < counts[z]; ++i)
            EXPECT_EQ(CampaignTable::GetLocation(z, i).locationId(),
                      std::to_string(z) + "_" + std::to_string(i));
    }
    const LocationInfo& l = CampaignTable::GetLocation(1, 5);
    EXPECT_EQ(l.title(), "The Situs Kingdom must be destroyed");
    EXPECT_EQ(l.BackgroundIndex(), 29);
    EXPECT_EQ(l.enemyCastleIndex(), 12);
    EXPECT_EQ(l.requiredStars(), 3);
    EXPECT_EQ(l.unitTypeCount(), 7);
    EXPECT_TRUE(l.showUnitActions());
    EXPECT_EQ(CampaignTable::GetLocation(3, 4).title(), "The Xeyeagary Kingdom must fall!");
    // A second build changes nothing.
    const LocationInfo* first = &CampaignTable::GetLocation(0, 0);
    CampaignTable::InitCampaign();
    EXPECT_EQ(first, &CampaignTable::GetLocation(0, 0));
}

TEST_F(CampaignTableTest, FreshStoreOpensOnlyTheFirstLocation) {
    EXPECT_FALSE(CampaignTable::IsZoneLocked(0));
    for (int z = 1; z < 4; ++z)
        EXPECT_TRUE(CampaignTable::IsZoneLocked(z)) << z;
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 0));
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(CampaignTable::IsLocationLocked(0, i)) << i;
}

TEST_F(CampaignTableTest, StarsOfTheOwnZoneOpenLocations) {
    Complete(0, 0);
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 1));
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 2));
    EXPECT_TRUE(CampaignTable::IsLocationLocked(0, 3));
    // Any two completed locations open 0_3, whichever they are.
    CampaignTable::GetLocation(0, 0).SetComplete(false);
    Complete(0, 2);
    Complete(0, 6);
    EXPECT_EQ(CampaignTable::GetZoneStars(0), 2);
    EXPECT_FALSE(CampaignTable::IsLocationLocked(0, 3));
    EXPECT_TRUE(CampaignTable::IsLocationLocked(0, 4));
}

TEST_F(CampaignTableTest, FiveStarsOpenTheNextZone) {
    CompleteFirst(0, 4);
    EXPECT_TRUE(CampaignTable::IsZoneLocked(1));
    Complete(0, 4);
    EXPECT_FALSE(CampaignTable::IsZoneLocked(1));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(CampaignTable::IsLocationLocked(1, i)) << i;
    // 1_3 counts the stars of zone 1, not the five of zone 0.
    EXPECT_TRUE(CampaignTable::IsLocationLocked(1, 3));
    Complete(1, 0);
    Complete(1, 1);
    EXPECT_FALSE(CampaignTable::IsLocationLocked(1, 3));
    EXPECT_TRUE(CampaignTable::IsZoneLocked(2));
}

TEST_F(CampaignTableTest, LockedZoneLocksEveryLocation) {
    // Zone 2's stars would open 2_1 .. 2_3, but zone 1 has too few.
    CompleteFirst(2, 3);
    CompleteFirst(1, 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(CampaignTable::IsLocationLocked(2, i)) << i;
    Complete(1, 4);
    EXPECT_FALSE(CampaignTable::IsLocationLocked(2, 0));
    EXPECT_FALSE(CampaignTable::IsLocationLocked(2, 3));
    EXPECT_FALSE(CampaignTable::IsLocationLocked(2, 4));
    EXPECT_TRUE(CampaignTable::IsLocationLocked(2, 5));
}

TEST_F(CampaignTableTest, LocationCompletedTwiceIsOneStar) {
    Complete(0, 0);
    Complete(0, 0);
    EXPECT_EQ(CampaignTable::GetZoneStars(0), 1);
    EXPECT_TRUE(CampaignTable::IsLocationLocked(0, 3));
}

TEST_F(CampaignTableTest, LockQuestionIsLogged) {
    engine::LogCapture log;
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
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ZONE_UNLOCKED_NOTIFICATION_SHOWED1", 0), 1);
}

} // namespace
} // namespace pinfolk::test
