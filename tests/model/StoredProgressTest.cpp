/*
 * Holds the progress accessors to exact keys, defaults and stored integers, so that a renamed key
 * or a changed default fails here. Most checks cross two layers: what an accessor writes is read
 * raw from PlayerPrefs, and what is stored raw is read through StoredFlags. The fixture opens a
 * store for each test, so no test may count on values from another. The store notice and its
 * presenter live in GameEvents instead, and the test that sets the presenter has to clear it.
 */
#include "model/GameEvents.h"
#include "model/GameModel.h"
#include "model/LocationInfo.h"
#include "model/StoredFlags.h"

#include "StoreFixture.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <functional>
#include <string>
#include <vector>

namespace pinfolk {
namespace {

using engine::PlayerPrefs;

class StoredProgressTest : public StoreFixture {};

TEST_F(StoredProgressTest, EachAccessorUsesItsKeyAndDefault) {
    const LocationInfo location("0_3", 3, 1, 3, 2, "Burn down the Oqaris Kingdom", 4, false);
    // One row for each stored value. Flags are cast to int so that the same comparison serves the
    // level, the colour and the yes/no values.
    struct Case {
        const char* key;
        std::function<int()> read; // the accessor's reading, as an integer
        std::function<void()> write;
        int freshValue;  // what a fresh store reads
        int storedValue; // what the write leaves under the key
    };
    // FIRST_LAUNCH is the one flag that starts as 1 and is written as 0. The location id leads in
    // 0_3COMPLETE but ends LOG_COMPLETE0_3. That last row reads the store directly, so its fresh 0
    // is the default passed in the row itself.
    const Case cases[] = {
        {"LEVEL", [] { return GameModel::Level(); }, [] { GameModel::SetLevel(7); }, 1, 7},
        {"FIRST_LAUNCH", [] { return int(GameModel::IsFirstLaunch()); },
         [] { GameModel::SetFirstLaunch(false); }, 1, 0},
        {"FIRST_MISSION_PRESSED", [] { return int(GameModel::IsFirstMissionPressed()); },
         [] { GameModel::SetFirstMissionPressed(); }, 0, 1},
        {"TUTORIAL_FINISHED", [] { return int(GameModel::IsTutorialFinished()); },
         [] { GameModel::SetTutorialFinished(true); }, 0, 1},
        {"PLAYER_COLOR", [] { return GameModel::GetPlayerColor(); }, [] { GameModel::SetPlayerColor(3); }, 0,
         3},
        {"PLAYER_COLOR_SET", [] { return int(GameModel::IsPlayerColorSet()); },
         [] { GameModel::SetPlayerColorSet(); }, 0, 1},
        {"TAB_SHOWN12", [] { return int(GameModel::IsTabShown(12)); }, [] { GameModel::SetTabShown(12); }, 0,
         1},
        {"ADDED_FEATURES", [] { return int(GameModel::HasAddedFeatures()); },
         [] { GameModel::SetAddedFeatures(true); }, 0, 1},
        {"EASY_MODE_PREFS", [] { return int(GameModel::GetEasyModePref()); },
         [] { GameModel::SetEasyModePref(true); }, 0, 1},
        {"EASY_MODE_SET", [] { return int(GameModel::IsEasyModeSet()); },
         [] { GameModel::SetEasyModeSet(true); }, 0, 1},
        {"0_3COMPLETE", [&] { return int(location.IsComplete()); }, [&] { location.SetComplete(true); }, 0,
         1},
        {"LOG_COMPLETE0_3", [&] { return int(PlayerPrefs::GetInt("LOG_COMPLETE0_3", 0)); },
         [&] { location.LogCompleteOnce(); }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each row starts from an emptied store, so the fresh reading has to come from a default.
        PlayerPrefs::DeleteAll();
        EXPECT_EQ(c.read(), c.freshValue);
        c.write();
        // The fallback -100 is no row's stored value, so a write under a different key shows up as
        // a mismatch.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -100), c.storedValue);
        EXPECT_EQ(c.read(), c.storedValue);
        PlayerPrefs::DeleteKey(c.key);
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), false) << "the write touched another key as well";
    }
    EXPECT_EQ(GameModel::Keys::ZoneUnlockedNotification(2), "ZONE_UNLOCKED_NOTIFICATION_SHOWED2");
}

// TAB_SHOWN1 is a prefix of TAB_SHOWN12, so tabs 1 and 12 must be told apart by the whole key.
// Tabs 11 and 2 share digits with them and must still read as not shown.
TEST_F(StoredProgressTest, TabKeysDoNotOverlap) {
    GameModel::SetTabShown(12);
    GameModel::SetTabShown(1);
    EXPECT_TRUE(GameModel::IsTabShown(12));
    EXPECT_TRUE(GameModel::IsTabShown(1));
    EXPECT_FALSE(GameModel::IsTabShown(11));
    EXPECT_FALSE(GameModel::IsTabShown(2));
}

// Only the integer 1 is a yes. 2 and -1 read as no even where the default is yes, and they are
// logged; a missing key gives the default silently. The two rows holding another type, text and
// fraction, come out equal to their defaults and are logged too.
TEST_F(StoredProgressTest, YesNoReadsTrueOnlyForOne) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> store; // none: key missing
        bool defaultValue;
        bool expected;
        bool warns;
    };
    const Case cases[] = {
        {"one", [](const std::string& k) { PlayerPrefs::SetInt(k, 1); }, false, true, false},
        {"zero", [](const std::string& k) { PlayerPrefs::SetInt(k, 0); }, true, false, false},
        {"two", [](const std::string& k) { PlayerPrefs::SetInt(k, 2); }, true, false, true},
        {"minus one", [](const std::string& k) { PlayerPrefs::SetInt(k, -1); }, true, false, true},
        {"missing, default yes", nullptr, true, true, false},
        {"missing, default no", nullptr, false, false, false},
        {"text", [](const std::string& k) { PlayerPrefs::SetString(k, "1"); }, false, false, true},
        {"fraction", [](const std::string& k) { PlayerPrefs::SetFloat(k, 1.0f); }, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is not emptied between rows, so each row has its own key, which is also the
        // text looked for in the log.
        const std::string key = std::string("FLAG ") + c.name;
        if (c.store) c.store(key);
        // The capture begins after the value is stored, so that it covers the read alone.
        engine::LogCapture log;
        EXPECT_EQ(StoredFlags::GetBool(key, c.defaultValue), c.expected);
        EXPECT_EQ(log.Contains(key), c.warns);
    }
}

TEST_F(StoredProgressTest, SetBoolStoresOneOrZero) {
    EXPECT_TRUE(StoredFlags::SetBool("A FLAG", true));
    // The fallback -1 differs from both stored values, so a missing key cannot pass for a stored
    // no.
    EXPECT_EQ(PlayerPrefs::GetInt("A FLAG", -1), 1);
    EXPECT_TRUE(StoredFlags::SetBool("A FLAG", false));
    EXPECT_EQ(PlayerPrefs::GetInt("A FLAG", -1), 0);
}

TEST_F(StoredProgressTest, LocationCompletionIsReportedOnce) {
    const LocationInfo location("0_0", 0, 0, 0, 0, "Destroy the Obrisal Dynasty", 2, false);
    engine::LogCapture log;
    // The second pass repeats a win at a location already completed: it must stay complete and add
    // no second report.
    for (int win = 0; win < 2; ++win) {
        location.SetComplete(true);
        location.LogCompleteOnce();
    }
    int reports = 0;
    for (const auto& line : log.Lines())
        reports += line == "LOG EVENT: Completed 0_0";
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(location.IsComplete());
}

// Present records its messages here, outside the test body, so the list has to be cleared before a
// test relies on it.
std::vector<std::string> presented;
void Present(std::string_view message) {
    presented.emplace_back(message);
}

// A notice about the store that comes before any scene has a window waits for the first one.
TEST_F(StoredProgressTest, StoreNoticeWaitsForAPresenter) {
    GameEvents::messagePresenter = nullptr;
    GameEvents::ShowStoreNotice("changes will not be kept");
    EXPECT_EQ(GameEvents::TakeStoreNotice(), "changes will not be kept");
    EXPECT_EQ(GameEvents::TakeStoreNotice(), "") << "taken once";
    presented.clear();
    GameEvents::messagePresenter = &Present;
    GameEvents::ShowStoreNotice("could not be saved");
    GameEvents::messagePresenter = nullptr;
    EXPECT_EQ(presented, std::vector<std::string>{"could not be saved"});
    // A notice that went to a presenter is not also held back for later.
    EXPECT_EQ(GameEvents::TakeStoreNotice(), "");
}

TEST_F(StoredProgressTest, LocationKeepsItsFieldsInConstructorOrder) {
    // The numbers 15, 7, 9, 2 and 6 all differ, so swapping any two constructor arguments fails a
    // check.
    const LocationInfo l("1_3", 15, 7, 9, 2, "Vanquish the Pheadora Dynasty", 6, true);
    EXPECT_EQ(l.locationId(), "1_3");
    EXPECT_EQ(l.BackgroundIndex(), 15);
    EXPECT_EQ(l.playerCastleIndex(), 7);
    EXPECT_EQ(l.enemyCastleIndex(), 9);
    EXPECT_EQ(l.requiredStars(), 2);
    EXPECT_EQ(l.title(), "Vanquish the Pheadora Dynasty");
    EXPECT_EQ(l.unitTypeCount(), 6);
    EXPECT_TRUE(l.showUnitActions());
}

} // namespace
} // namespace pinfolk
