/*
 * Checks the path of an analytics event from its text, through the consent gate, to one log line
 * and one line in a local events file. The client and its switches are static, so the fixture
 * gives each test its own data directory, turns recording on, and shuts the client down
 * afterwards. Consent is read from the stored preferences when it is applied, which is why tests
 * write those values first. Starting the service is a separate step that needs a well-formed key;
 * recording to the file works without it.
 */
#include "model/Analytics.h"

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "model/StoredConsent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pinfolk {
namespace {

using engine::AnalyticsClient;

// Twenty upper-case letters and digits, a form that Start accepts. The refused keys further down
// each break one part of it.
constexpr const char* kAccountKey = "Q7ZK2M4X9BV1TR8LN3WP";

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // Process id and test name together keep parallel runs and neighbouring tests apart.
        // Process ids get reused, so leftovers under the same name are removed first.
        dir_ = std::filesystem::temp_directory_path() /
               ("pinfolk-analytics-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        engine::DataDir::Set(dir_);
        // The switch is static and may have been left off by an earlier test.
        AnalyticsClient::SetEventLogging(true);
    }
    void TearDown() override {
        // The client is shut down before its directory is removed, so no session is still using
        // the events file.
        AnalyticsClient::Shutdown();
        engine::DataDir::Set({});
        std::filesystem::remove_all(dir_);
        engine::Log::SetQuiet(false);
    }
    // Binary mode returns the bytes as written. A missing file gives an empty string, which the
    // callers see as zero lines.
    std::string EventsFileText() const {
        std::ifstream in(dir_ / AnalyticsClient::kFileName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> EventsFileLines() const {
        std::vector<std::string> lines;
        std::istringstream in(EventsFileText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::filesystem::path dir_;
};

// LevelBy10 groups levels by tens: the level is divided by 10 without remainder and a 0 is put
// after the result. So 38 gives 3 and "30", 9 gives 0 and "00", 130 gives 13 and "130".
TEST(AnalyticsEvents, Texts) {
    using E = Analytics::Events;
    const std::pair<std::string, std::string> cases[] = {
        {std::string(E::StartedApp), "Started App"},
        {std::string(E::FirstLaunch), "First Launch!"},
        {std::string(E::LoadedMapScreen), "Loaded Map Screen"},
        {std::string(E::OnClickAcceptStartPolicy), "OnClickAcceptStartPolicy"},
        {std::string(E::ActivatePolicyGUI), "ActivatePolicyGUI"},
        {std::string(E::OnButtonOptOutQuit), "OnButtonOptOutQuit"},
        {E::StartLevel(true), "Start Level: Easy Difficulty Mode"},
        {E::StartLevel(false), "Start Level: Normal Difficulty Mode"},
        {E::LevelBy10(true, 38), "Level_By10 NEW 30"},
        {E::LevelBy10(false, 38), "Level_By10 OLD 30"},
        {E::LevelBy10(true, 9), "Level_By10 NEW 00"},
        {E::LevelBy10(true, 10), "Level_By10 NEW 10"},
        {E::LevelBy10(true, 1), "Level_By10 NEW 00"},
        {E::LevelBy10(true, 130), "Level_By10 NEW 130"},
        {E::Completed("0_0"), "Completed 0_0"},
        {E::OpenUrl("https://example.org/apps"), "OPEN URL https://example.org/apps"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

// A line break inside an event's text would split its record in two, and a tab is what separates
// time from text. Both are therefore written as a backslash and a letter.
TEST_F(AnalyticsTest, EachEventIsOneLogLineAndOneFileLine) {
    engine::LogCapture log;
    Analytics::LogEvent(Analytics::Events::LevelBy10(true, 38));
    Analytics::LogEvent("Line one\nLine two\tand a tab");
    Analytics::LogEvent(Analytics::Events::LoadedMapScreen);

    EXPECT_TRUE(log.Contains("LOG EVENT: Level_By10 NEW 30"));
    const auto lines = EventsFileLines();
    ASSERT_EQ(lines.size(), 3u);
    // A record is a time with milliseconds and a closing Z, one tab, and then the text, which the
    // group captures.
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\t(.*))");
    const char* names[] = {"Level_By10 NEW 30", R"(Line one\nLine two\tand a tab)", "Loaded Map Screen"};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
        EXPECT_EQ(m[1].str(), names[i]);
    }
}

// Shutdown ends the first session. The next event has to open the file again for appending, as
// truncating it would leave one line.
TEST_F(AnalyticsTest, EventsAreAppendedAcrossSessions) {
    AnalyticsClient::LogEvent("first");
    AnalyticsClient::Shutdown();
    AnalyticsClient::LogEvent("second");
    EXPECT_EQ(EventsFileLines().size(), 2u);
}

// An event logged while recording is off is dropped for good: it is not held back and written once
// recording is on again.
TEST_F(AnalyticsTest, WithoutConsentNothingIsRecorded) {
    AnalyticsClient::SetEventLogging(false);
    EXPECT_FALSE(AnalyticsClient::LogEvent("dropped"));
    AnalyticsClient::SetEventLogging(true);
    EXPECT_TRUE(AnalyticsClient::LogEvent("kept"));
    const auto lines = EventsFileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

TEST_F(AnalyticsTest, MalformedKeyIsRefusedWithoutBeingShown) {
    engine::LogCapture log;
    // Empty, lower case, one character short with 19, and one too long with 21.
    for (const char* key : {"", "q7zk2m4x9bv1tr8ln3wp", "Q7ZK2M4X9BV1TR8LN3W", "Q7ZK2M4X9BV1TR8LN3WP0"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(AnalyticsClient::Start(key, false));
        EXPECT_FALSE(AnalyticsClient::IsStarted());
        // Any text contains the empty string, so the check makes sense only for the other keys.
        if (*key) {
            EXPECT_FALSE(log.Contains(key));
        }
    }
    // Four refused keys, one line each.
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(AnalyticsTest, UnwritableEventsFileIsReportedOnce) {
    // A directory in the file's place makes opening fail even for a user whom file permissions
    // would not stop.
    std::filesystem::create_directories(dir_ / AnalyticsClient::kFileName);
    engine::LogCapture log;
    EXPECT_FALSE(AnalyticsClient::LogEvent("one"));
    EXPECT_FALSE(AnalyticsClient::LogEvent("two"));
    int reports = 0;
    // The comparison counts as 0 or 1, so the sum is the number of matching lines. Two failed
    // events may give one report.
    for (const auto& l : log.Lines())
        reports += l.find("events file") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// Three conditions have to hold together: consent passed in, the notice accepted, and no opt-out.
// Of the five combinations just {1, 0, true} meets them.
TEST_F(AnalyticsTest, EventsAreRecordedOnlyOnceTheNoticeIsAcceptedAndWithoutTheOptOut) {
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / engine::PlayerPrefs::kFileName));
    const struct {
        int accepted, optOut;
        bool consent, records;
    } cases[] = {
        {0, 0, true, false},  {1, 0, true, true},  {1, 1, false, false},
        {1, 0, false, false}, {0, 1, true, false},
    };
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetInt(StoredConsent::AgreedStartPolicy, c.accepted);
        engine::PlayerPrefs::SetInt(StoredConsent::OptOutToggle, c.optOut);
        // The stored values are read during this call, so both have to be set before it.
        Analytics::ApplyConsent(c.consent);
        EXPECT_EQ(AnalyticsClient::EventLogging(), c.records) << c.accepted << c.optOut << c.consent;
    }
    engine::PlayerPrefs::Close();
}

// The only test that calls Init: the service starts once per process, recording with the stored consent.
TEST_F(AnalyticsTest, InitStartsTheServiceOnceAndKeepsTheKeyOutOfRecords) {
    // Holds only if nothing has called Init earlier in this process.
    ASSERT_FALSE(Analytics::ServiceStarted());
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / engine::PlayerPrefs::kFileName));
    // Acceptance is stored before Init; otherwise the start event would be held back by the
    // consent gate and the file would stay empty.
    engine::PlayerPrefs::SetInt(StoredConsent::AgreedStartPolicy, 1);
    // The key reaches Init through the environment and is removed right after the calls, so later
    // tests do not find it.
    setenv(Analytics::AccountKeySetting, kAccountKey, 1);
    engine::LogCapture log;
    // Ten calls stand for repeated loads. Those after the first must neither start the service
    // again nor log a second event.
    for (int load = 0; load < 10; ++load)
        Analytics::Init();
    unsetenv(Analytics::AccountKeySetting);

    EXPECT_TRUE(Analytics::ServiceStarted());
    EXPECT_TRUE(AnalyticsClient::IsStarted());
    int started = 0;
    for (const auto& l : log.Lines()) {
        started += l == "LOG EVENT: Started App";
        EXPECT_EQ(l.find(kAccountKey), std::string::npos) << l;
    }
    EXPECT_EQ(started, 1);
    const auto lines = EventsFileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("\tStarted App"));
    EXPECT_EQ(EventsFileText().find(kAccountKey), std::string::npos);
    engine::PlayerPrefs::Close();
}

} // namespace
} // namespace pinfolk
