/*
 * Drives the interstitial advert flow and the more-apps button through scenes that are built again
 * and again, and reads back static state, log lines and objects on screen. An advert test puts the
 * account settings into the environment, then resets the world and builds the adverts afresh for
 * each battle, so what carries over between battles is the static state of
 * InterstitialIntegration. The more-apps tests do the same around a static load counter. The last
 * test makes the rating prompt due by replacing its clock and stored launch data.
 */
#include "ServicesFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Localization.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/RatePrompt.h"
#include "engine/widgets/Image.h"
#include "model/InterstitialIntegration.h"
#include "services/MoreAppsButton.h"
#include "services/ServiceRandom.h"

namespace pinfolk::test {
namespace {

using II = InterstitialIntegration;

// Pairs of variable name and value. The first advert test also searches the log for each value, so
// a value has to be distinctive enough not to turn up in ordinary log text.
const char* const kSettings[][2] = {
    {"PINFOLK_ADS_QUILLMARCH_APP_ID", "0123456789abcdef01234567"},
    {"PINFOLK_ADS_QUILLMARCH_APP_SIGNATURE", "0123456789abcdef0123456789abcdef01234567"},
    {"PINFOLK_ADS_QUILLMARCH_SDK_KEY",
     "Qm9vdHN0cmFwIGtleSBmb3IgdGVzdHMgb25seSwgbm90IGFuIGFjY291bnQgb2YgYW55IGtpbmQgYXQgYWxsAB"},
    {"PINFOLK_ADS_FENWRIGHT_APP_ID", "fedcba9876543210fedcba98"},
    {"PINFOLK_ADS_FENWRIGHT_APP_SIGNATURE", "fedcba9876543210fedcba9876543210fedcba98"},
    {"PINFOLK_ADS_FENWRIGHT_SDK_KEY",
     "U2Vjb25kIGFjY291bnQga2V5IGZvciB0ZXN0cyBvbmx5LCBub3QgYW4gYWNjb3VudCBvZiBhbnkga2luZC4tXy"},
};

class AdvertsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The last argument makes setenv overwrite a variable the shell already has, so settings
        // of the machine can't change the outcome.
        for (const auto& [name, value] : kSettings)
            setenv(name, value, 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variables are taken out again for
        // the tests that run after this one.
        for (const auto& [name, value] : kSettings)
            unsetenv(name);
        ServicesTest::TearDown();
    }
    // The battle scene starting again after a finished battle (or the first time, without).
    void BattleSceneStarts(bool afterBattle = true) {
        // Raised by hand in place of a finished battle. The flag is static and outlives the world
        // reset below, which is how the new scene learns that a battle came before it.
        II::AllowShowInterstitial = afterBattle;
        engine::World::Reset();
        engine::BackKey::Reset();
        BuildInterstitialAdverts();
        // Tests read the outcome right after this call, so the start-up work of the built objects
        // has to be finished within these two frames.
        Frames(2);
    }
};

TEST_F(AdvertsTest, EveryThirdFinishedBattleShowsTheSecondNetworksAdvert) {
    GameModel::SetLevel(5);
    engine::LogCapture log;
    // This start sets the networks up but is not counted as a battle; otherwise the first advert
    // would come at battle 2 instead of 3.
    BattleSceneStarts(false);
    ASSERT_TRUE(II::adsInitialized);
    EXPECT_TRUE(log.Contains("ADS ReturnedFromGame = False"));
    for (int battle = 1; battle <= 6; ++battle) {
        BattleSceneStarts();
        EXPECT_EQ(engine::InterstitialAd::IsShowing(), battle % 3 == 0) << battle;
        EXPECT_EQ(II::ShowingInterstitial, battle % 3 == 0) << battle;
        // The flag is used up by the start whether or not an advert came, so one battle can't be
        // counted twice.
        EXPECT_FALSE(II::AllowShowInterstitial);
        if (battle % 3 == 0) {
            EXPECT_EQ(engine::InterstitialAd::Network(), engine::AdNetworkB::Name);
            Tap(engine::InterstitialAd::CloseButtonName);
            EXPECT_FALSE(engine::InterstitialAd::IsShowing());
        }
    }
    int skipped = 0, shown = 0, inited = 0;
    for (const std::string& line : log.Lines()) {
        skipped += line == "ADS Don't display Interstitial";
        shown += line.starts_with("ADS Show ") && line.ends_with(" AdNetworkB ad!");
        inited += line.starts_with("ADS inited ");
        // No line may give away a setting's value, whichever part of the flow wrote it.
        for (const auto& [name, value] : kSettings)
            EXPECT_EQ(line.find(value), std::string::npos) << line;
    }
    // Of the six battles, 3 and 6 show an advert and 1, 2, 4 and 5 are skipped. The scene was
    // built seven times in all, yet the networks are set up once.
    EXPECT_EQ(skipped, 4);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(inited, 1);
    // The first network had an advert ready as well, so the second was preferred and not just the
    // only one left.
    EXPECT_TRUE(log.Contains("ADS hasCachedAdNetworkA = True"));
}

TEST_F(AdvertsTest, TheFirstNetworkStandsInAndWithoutAnyAdvertTheCountStartsAgain) {
    GameModel::SetLevel(5);
    // Either account may be drawn, so both keys have to go; with one left, the result would depend
    // on the draw.
    unsetenv("PINFOLK_ADS_QUILLMARCH_SDK_KEY");
    unsetenv("PINFOLK_ADS_FENWRIGHT_SDK_KEY");
    for (int battle = 1; battle <= 3; ++battle)
        BattleSceneStarts();
    EXPECT_EQ(engine::InterstitialAd::Network(), engine::AdNetworkA::Name);
    engine::InterstitialAd::Close();

    engine::AdNetworkA::Reset(); // the client is gone: nothing is loaded any more
    engine::LogCapture log;
    for (int battle = 1; battle <= 3; ++battle)
        BattleSceneStarts();
    EXPECT_FALSE(engine::InterstitialAd::IsShowing());
    // The third start was due for an advert but neither network had one. The count goes back to 0
    // instead of staying at 3, so the wait begins anew.
    EXPECT_EQ(II::interstitialRequestCount, 0);
    EXPECT_TRUE(log.Contains("ADS hasCachedAdNetworkB = False"));
}

TEST_F(AdvertsTest, AboveLevelNinetyNothingIsSetUpAndARunThatPassesItStopsShowing) {
    GameModel::SetLevel(91);
    engine::LogCapture log;
    for (int battle = 1; battle <= 3; ++battle)
        BattleSceneStarts();
    EXPECT_FALSE(II::adsInitialized);
    EXPECT_FALSE(engine::InterstitialAd::IsShowing());
    for (const std::string& line : log.Lines())
        EXPECT_FALSE(line.starts_with("ADS")) << line;

    InterstitialAdverts::ResetRun();
    GameModel::SetLevel(89);
    // Two starts below the limit set the adverts up and count two battles before the level passes
    // 90.
    BattleSceneStarts();
    BattleSceneStarts();
    ASSERT_TRUE(II::adsInitialized);
    GameModel::SetLevel(91);
    for (int battle = 1; battle <= 4; ++battle)
        BattleSceneStarts();
    EXPECT_FALSE(engine::InterstitialAd::IsShowing());
    // A defeat counts as a victory: the flag is all the flow raises.
    GameModel::SetLevel(90);
    // Level 90 is still allowed. One start is enough here: the two battles counted at level 89
    // still stand, as the four starts at 91 showed nothing and did not clear them.
    BattleSceneStarts();
    EXPECT_TRUE(engine::InterstitialAd::IsShowing());
}

TEST_F(AdvertsTest, TheAccountDrawComesFromTheServicesStreamAndLeavesTheBattlesAlone) {
    // A draw up to and including 0.3 gives one account and anything above it the other; 0.3001
    // lies just past the border.
    EXPECT_STREQ(InterstitialAdverts::AccountFor(0.0f).publisher, "Fenwright");
    EXPECT_STREQ(InterstitialAdverts::AccountFor(0.3f).publisher, "Fenwright");
    EXPECT_STREQ(InterstitialAdverts::AccountFor(0.3001f).publisher, "Quillmarch");
    EXPECT_STREQ(InterstitialAdverts::AccountFor(1.0f).publisher, "Quillmarch");

    const auto battleDraws = [] {
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i)
            draws.push_back(engine::Random::Range(0, 1000));
        return draws;
    };
    // The shared generator gets the same seed twice, first to note its numbers alone and then with
    // an advert start between seeding and drawing. Equal lists show that the choice of account
    // took no number from it.
    engine::Random::InitState(77);
    const std::vector<int> alone = battleDraws();
    engine::Random::InitState(77);
    ServiceRandom::Reseed();
    GameModel::SetLevel(5);
    BattleSceneStarts();
    EXPECT_EQ(battleDraws(), alone);
    const std::string label = II::adAccountLabel;
    EXPECT_TRUE(label == "Quillmarch Desktop" || label == "Fenwright Desktop") << label;
    // The same seed draws the same account.
    InterstitialAdverts::ResetRun();
    ServiceRandom::Reseed();
    BattleSceneStarts();
    EXPECT_EQ(II::adAccountLabel, label);
}

class MoreAppsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The counter is static and survives both a world reset and the previous test.
        MoreAppsButton::_levelLoadCounter = 0;
    }
    // Stands for one scene load and moves the static counter on. The lists are cut before the
    // first frame because the button picks its app during that frame; std::min keeps resize from
    // padding a shorter list with empty entries. The next call resets the world, so the returned
    // reference is good only until then.
    MoreAppsButton& Load(size_t pictures = 3, size_t addresses = 3) {
        engine::World::Reset();
        engine::GameObject* canvas = ui::ScreenCanvas("Canvas", 0);
        MoreAppsButton* more =
            BuildMoreAppsButton(canvas->transform(), ui::Place::At({1, 1}, {-20, -20}, {110, 110}, {1, 1}));
        more->_sprites.resize(std::min(pictures, more->_sprites.size()));
        more->_urls.resize(std::min(addresses, more->_urls.size()));
        Frames(1);
        return *more;
    }
};

TEST_F(MoreAppsTest, HiddenInTheFirstThreeLoadsAndBelowLevelFour) {
    // The index into shown is the load counted from 0, so shown[3] is the fourth load, the first
    // on which the button may appear.
    const struct {
        int level;
        bool shown[5];
    } cases[] = {
        {4, {false, false, false, true, true}},
        {3, {false, false, false, false, false}},
        {12, {false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        // Without this the second case would begin at its sixth load, with the button already past
        // its waiting time.
        MoreAppsButton::_levelLoadCounter = 0;
        GameModel::SetLevel(c.level);
        for (int load = 0; load < 5; ++load) {
            MoreAppsButton& more = Load();
            EXPECT_EQ(more.gameObject().activeSelf(), c.shown[load]) << c.level << " load " << load + 1;
            EXPECT_EQ(MoreAppsButton::Instance, &more);
        }
    }
}

TEST_F(MoreAppsTest, ATapOpensTheChosenAppsAddressWithItsPicture) {
    GameModel::SetLevel(4);
    // Three loads count as done, so the next one is the fourth and the button shows at once.
    MoreAppsButton::_levelLoadCounter = 3;
    engine::AnalyticsClient::SetEventLogging(true);
    engine::LogCapture log;
    MoreAppsButton& more = Load();
    // A negative index would turn into a huge number in the cast below, so the test ends here
    // first.
    ASSERT_GE(more.selectedIndex, 0);
    const size_t chosen = static_cast<size_t>(more.selectedIndex);
    // Pictures, addresses and app entries share one order, so the same index has to fit all three.
    EXPECT_EQ(more._image.Get()->sprite(), more._sprites[chosen]);
    Tap("More apps button");
    EXPECT_EQ(engine::Browser::LastOpened(), Services().apps[chosen].address);
    EXPECT_TRUE(log.Contains("LOG EVENT: OPEN URL " + Services().apps[chosen].address));

    // One picture: always the first.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Load(1, 1).selectedIndex, 0);
}

TEST_F(MoreAppsTest, FewerAddressesThanPicturesOrNoneHideTheButtonInsteadOfIndexingPastThem) {
    GameModel::SetLevel(4);
    MoreAppsButton::_levelLoadCounter = 3;
    for (const auto& [pictures, addresses] : {std::pair<size_t, size_t>{3, 1}, {3, 0}, {0, 0}}) {
        engine::LogCapture log;
        MoreAppsButton& more = Load(pictures, addresses);
        EXPECT_FALSE(more.gameObject().activeSelf()) << pictures << " " << addresses;
        EXPECT_TRUE(log.Contains("the button is hidden"));
        // A hidden button can't be tapped, so its handler is called directly; with nothing chosen
        // it logs this and does not index the lists.
        more.OnPressMoreApps();
        EXPECT_TRUE(log.Contains("no app is chosen"));
    }
}

TEST_F(ServicesTest, TheReviewAsksTheRatingPromptWithItsTexts) {
    engine::Localization::Clear();
    engine::Localization::SetText("EN", "REVIEW_HELLO", "Enjoying it?");
    engine::Localization::SetText("EN", "REVIEW_TEXT_STORE", "Rate it, please");
    int64_t now = 1'900'000'000;
    engine::RatePrompt::SetClock([&now] { return now; });
    engine::PlayerPrefs::SetInt(engine::RatePrompt::LaunchesKey, 1);
    // Puts the first launch two hours, 7200 seconds, before the replaced clock: 1,899,992,800
    // against 1,900,000,000.
    engine::PlayerPrefs::SetString(engine::RatePrompt::FirstLaunchKey, std::to_string(now - 2 * 3600));
    engine::RatePrompt::ResetLaunch();
    engine::LogCapture log;
    BuildReview();
    Frames(1);
    // The question comes with a delay: not yet after one frame, but by the third.
    EXPECT_FALSE(engine::NativeAlert::IsShowing());
    Frames(2);
    EXPECT_TRUE(engine::NativeAlert::IsShowing());
    EXPECT_TRUE(log.Contains("ALERT Enjoying it? |Rate it, please"));
    // The clock function refers to the local variable now, so it has to be removed before this
    // test returns.
    engine::RatePrompt::SetClock(nullptr);
    engine::RatePrompt::ResetLaunch();
    engine::Localization::Clear();
}

} // namespace
} // namespace pinfolk::test
