/*
 * Steps the rating prompt through a series of simulated launches on a clock the test controls,
 * then checks the alert it appears in. Each launch moves the clock, clears the per-run state and
 * asks again, while the stored launch count and times carry over in PlayerPrefs. Answers are given
 * by scripted taps and the back key, so the path runs from input through NativeAlert to
 * RatePrompt's stored state.
 */
#include "PlatformFixture.h"
#include "engine/platform/Browser.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/RatePrompt.h"

namespace engine::platform_test {
namespace {

class RatePromptTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The clock reads now_ through this fixture, so TearDown has to take it away before the
        // fixture is destroyed.
        RatePrompt::SetClock([this] { return now_; });
        RatePrompt::SetStoreAddress("https://store.example/pinfolk");
        RatePrompt::ResetLaunch();
    }
    void TearDown() override {
        RatePrompt::SetClock(nullptr);
        RatePrompt::SetStoreAddress("");
        RatePrompt::ResetLaunch();
        PlatformTest::TearDown();
    }
    // One start of the application, `hours` after the previous one; true when the prompt shows.
    bool Launch(double hours) {
        // The clock counts whole seconds: half an hour adds 0.5 * 3600 = 1800.
        now_ += static_cast<int64_t>(hours * 3600);
        RatePrompt::ResetLaunch();
        World::Reset();
        BackKey::Reset();
        // The limits are two launches, one hour since the first launch and one hour between
        // prompts.
        const bool shown = RatePrompt::Ask({2, 1, 1}, "Enjoying it?", "Rate it", false);
        EXPECT_EQ(shown, NativeAlert::IsShowing());
        Frames(2);
        return shown;
    }

    int64_t now_ = 1'800'000'000;
};

TEST_F(RatePromptTest, ShownOnceEnoughLaunchesAndHoursHavePassedAndPutOffByLater) {
    EXPECT_FALSE(Launch(0));   // first launch
    EXPECT_FALSE(Launch(0.5)); // second launch, half an hour in
    // Asking again in the same run counts no launch.
    EXPECT_EQ(PlayerPrefs::GetInt(RatePrompt::LaunchesKey), 2);
    // Third launch, 0.5 + 0.6 = 1.1 hours after the first.
    EXPECT_TRUE(Launch(0.6)); // past the hour
    Tap("Native alert Later");
    EXPECT_FALSE(NativeAlert::IsShowing());
    EXPECT_FALSE(Launch(0.9)); // within the hour between prompts
    // The wait runs from the last prompt: 0.9 + 0.2 = 1.1 hours.
    EXPECT_TRUE(Launch(0.2));
    Back(); // the back key puts it off too
    EXPECT_FALSE(NativeAlert::IsShowing());
    EXPECT_FALSE(Launch(0.5));
    EXPECT_TRUE(Launch(0.6));
    Tap("Native alert No, thanks");
    EXPECT_EQ(PlayerPrefs::GetInt(RatePrompt::DoneKey), 1);
    // A refusal is stored, so neither a day nor a month brings the prompt back.
    EXPECT_FALSE(Launch(24));
    EXPECT_FALSE(Launch(24 * 30));
}

TEST_F(RatePromptTest, RateNowOpensTheStoreAndEndsTheAsking) {
    EXPECT_FALSE(Launch(0));
    EXPECT_TRUE(Launch(2));
    Tap("Native alert Rate now");
    EXPECT_EQ(Browser::LastOpened(), "https://store.example/pinfolk");
    EXPECT_FALSE(Launch(5));
}

TEST_F(RatePromptTest, ABrokenStoredTimeStartsTheHoursAgain) {
    EXPECT_FALSE(Launch(0));
    PlayerPrefs::SetString(RatePrompt::FirstLaunchKey, "soon");
    EXPECT_FALSE(Launch(5)); // the broken time is replaced by this launch's
    // Exactly one hour after the replaced time is enough, so the limit is inclusive.
    EXPECT_TRUE(Launch(1));
}

using NativeAlertTest = PlatformTest;

TEST_F(NativeAlertTest, OneAlertAtATimeAndItsAnswerGoesToItsCallerOnly) {
    std::vector<std::string> broadcast, answered;
    NativeAlert::onAlertButton.AddListener([&broadcast](const std::string& c) { broadcast.push_back(c); });
    ASSERT_TRUE(NativeAlert::ShowChoice("Title", "Message", {"No", "Maybe", "Yes"},
                                        [&answered](const std::string& c) { answered.push_back(c); }));
    // Refused while the first alert is still open; its buttons stay in force.
    EXPECT_FALSE(NativeAlert::ShowChoice("Other", "Message", {"A"}, nullptr));
    Frames(1);
    Tap("Native alert Maybe");
    // No callback is given here, so the answer goes to the onAlertButton listeners. The back key
    // answers with Cancel.
    NativeAlert::ShowAlert("Quit?", "Sure?", "Ok", "Cancel");
    Frames(1);
    Back();
    EXPECT_EQ(answered, (std::vector<std::string>{"Maybe"}));
    EXPECT_EQ(broadcast, (std::vector<std::string>{"Cancel"}));
    EXPECT_FALSE(NativeAlert::ShowChoice("None", "No buttons", {}, nullptr));
    // The listener holds a reference to the local broadcast list and must not outlive it.
    NativeAlert::onAlertButton.RemoveAllListeners();
}

} // namespace
} // namespace engine::platform_test
