/*
 * Taps through the start notice and the privacy policy screen and checks what each choice leaves
 * in the store, the ad networks and the analytics. Start resets the world and builds the screens
 * again while PlayerPrefs keep their values, so a second Start within a test stands for the next
 * visit. The tests about the policy screen store an accepted start notice beforehand, because no
 * event is recorded until then. The last test needs no world: it feeds edited text to the services
 * data parser and looks for the expected error.
 */
#include "ServicesFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/EngineAnalytics.h"
#include "model/Analytics.h"

namespace pinfolk::test {
namespace {

class PrivacyPolicyTest : public ServicesTest {
  protected:
    // A start of a scene that shows the screens.
    PrivacyPolicy& Start(bool withNotice = true) {
        // Destroys the screens of an earlier start, so a reference returned by that start must not
        // be used any more.
        engine::World::Reset();
        engine::BackKey::Reset();
        PrivacyPolicy* policy =
            BuildPrivacyScreens(withNotice, ui::Place::At({0, 1}, {20, -20}, {200, 44}, {0, 1}));
        Frames(2);
        return *policy;
    }
    static float AcceptAlpha(const PrivacyPolicy& p) {
        return p._acceptStartPolicyButtonCanvasGroup.Get()->alpha;
    }
    static bool AcceptUsable(const PrivacyPolicy& p) {
        return p._acceptStartPolicyButton.Get()->interactable();
    }
};

TEST_F(PrivacyPolicyTest, TheNoticeUnlocksItsAcceptButtonByTheBoxAndIsGoneOnceAccepted) {
    PrivacyPolicy& policy = Start();
    EXPECT_FALSE(Shown("Start notice"));
    // Start has already run two frames, so the notice is absent at frame 2 and has to be up by
    // frame 14.
    Frames(12); // 0.2 s
    ASSERT_TRUE(Shown("Start notice"));
    // IsPolicyActive covers the start notice as well as the policy screen, while IsUIActive stands
    // for the screen alone.
    EXPECT_TRUE(policy.IsPolicyActive());
    EXPECT_FALSE(policy.IsUIActive());
    EXPECT_FLOAT_EQ(AcceptAlpha(policy), 0.3f);
    EXPECT_FALSE(AcceptUsable(policy));
    EXPECT_TRUE(Shown("Start notice arrow A"));
    // A tap on the dimmed button does nothing.
    Tap("Accept start notice button");
    EXPECT_TRUE(Shown("Start notice"));

    Tap("Start notice check box");
    EXPECT_FLOAT_EQ(AcceptAlpha(policy), 1.0f);
    EXPECT_TRUE(AcceptUsable(policy));
    EXPECT_TRUE(Shown("Start notice arrow B"));
    EXPECT_FALSE(Shown("Start notice arrow A"));
    // Clearing the box dims the button again: what counts is the present state of the box, not
    // that it was ticked once.
    Tap("Start notice check box");
    EXPECT_FLOAT_EQ(AcceptAlpha(policy), 0.3f);
    EXPECT_FALSE(AcceptUsable(policy));

    // Nothing is recorded before the notice is accepted; its own event is the first.
    Analytics::LogEvent("Before the notice");
    Tap("Start notice check box");
    Tap("Accept start notice button");
    EXPECT_FALSE(Shown("Start notice"));
    EXPECT_FALSE(policy.IsPolicyActive());
    EXPECT_EQ(Stored(StoredConsent::AgreedStartPolicy), 1);
    // The event of accepting gets through itself, so the consent has to be in force before that
    // event is logged.
    EXPECT_EQ(RecordedEvents(), (std::vector<std::string>{"OnClickAcceptStartPolicy"}));

    Start();
    // Thirty frames are well past the delay after which the notice came up above, so its absence
    // means that it is no longer due.
    Frames(30);
    EXPECT_FALSE(Shown("Start notice"));
}

TEST_F(PrivacyPolicyTest, TheOptOutIsStoredAndHandedToEveryServiceAndKeptAtTheNextStart) {
    // With the notice already accepted, no notice comes up over the banner and events are recorded
    // from the start.
    engine::PlayerPrefs::SetInt(StoredConsent::AgreedStartPolicy, 1);
    Start();
    Tap("Privacy banner");
    ASSERT_TRUE(Shown("Privacy policy screen"));
    Tap("Tracking opt-out");
    EXPECT_EQ(Stored(StoredConsent::OptOutToggle), 1);
    // The services are told in opposite senses. The second network takes consent as text, so
    // opting out gives "false"; the first network and the engine's analytics take a restriction,
    // which opting out turns on.
    EXPECT_EQ(engine::AdNetworkB::UserConsent(), "false");
    EXPECT_TRUE(engine::AdNetworkA::DataCollectionRestricted());
    EXPECT_TRUE(engine::EngineAnalytics::LimitUserTracking());
    EXPECT_FALSE(engine::AnalyticsClient::EventLogging());
    Analytics::LogEvent("While opted out");

    PrivacyPolicy& again = Start();
    // The rebuilt toggle comes up switched on from the stored value, so the tap further down
    // switches it off.
    EXPECT_TRUE(again._optOutToggle.Get()->isOn());
    EXPECT_EQ(engine::AdNetworkB::UserConsent(), "false");
    Tap("Privacy banner");
    Tap("Tracking opt-out");
    EXPECT_EQ(Stored(StoredConsent::OptOutToggle), 0);
    EXPECT_EQ(engine::AdNetworkB::UserConsent(), "true");
    EXPECT_FALSE(engine::AdNetworkA::DataCollectionRestricted());
    EXPECT_FALSE(engine::EngineAnalytics::LimitUserTracking());
    EXPECT_TRUE(engine::AnalyticsClient::EventLogging());
    // The second opening came while opted out.
    EXPECT_EQ(RecordedEvents(), (std::vector<std::string>{"ActivatePolicyGUI"}));
}

TEST_F(PrivacyPolicyTest, OptOutAndQuitKeepsTheChoiceAndRecordsNothingMore) {
    engine::PlayerPrefs::SetInt(StoredConsent::AgreedStartPolicy, 1);
    Start();
    engine::LogCapture log;
    Tap("Privacy banner");
    Tap("Opt out and quit button");
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_EQ(Stored(StoredConsent::OptOutToggle), 1);
    EXPECT_EQ(engine::AdNetworkB::UserConsent(), "false");
    // The event reaches the log but not the recorded file, so the opt-out takes hold before the
    // quit event is sent.
    EXPECT_TRUE(log.Contains("LOG EVENT: OnButtonOptOutQuit"));
    EXPECT_EQ(RecordedEvents(), (std::vector<std::string>{"ActivatePolicyGUI"}));
}

TEST_F(PrivacyPolicyTest, TheBannerThePolicyScreenAndItsBackKey) {
    engine::PlayerPrefs::SetInt(StoredConsent::AgreedStartPolicy, 1);
    GameModel::SetLevel(4);
    PrivacyPolicy& policy = Start(false);
    EXPECT_FALSE(Shown("Privacy banner"));
    // Opened by a call, as there is no banner to tap yet.
    policy.ActivatePolicyGUI();
    Frames(1);
    EXPECT_TRUE(policy.IsUIActive());
    EXPECT_TRUE(PrivacyPolicy::AnyUIActive());
    EXPECT_TRUE(PrivacyPolicy::AnyPolicyActive());
    Tap("Privacy links button");
    EXPECT_TRUE(Shown("Privacy links"));
    EXPECT_FALSE(Shown("Privacy main text"));
    Tap("Privacy link Pinfolk");
    EXPECT_EQ(engine::Browser::LastOpened(), "https://pinfolk.example/privacy");
    // One press closes the whole screen even with the links open; it does not step back to the
    // main text first.
    Back();
    EXPECT_FALSE(policy.IsUIActive());
    // Without a start notice the policy follows the screen alone.
    EXPECT_FALSE(policy.IsPolicyActive());
    // The banner was hidden at the start and comes up once the screen has been closed.
    EXPECT_TRUE(Shown("Privacy banner"));
    Tap("Privacy banner");
    Tap("Privacy close button");
    EXPECT_FALSE(PrivacyPolicy::AnyPolicyActive());
    // A location chosen on the map closes the banner.
    policy.gameObject().SendMessage("ClosePolicyBannerGUI");
    EXPECT_FALSE(Shown("Privacy banner"));
}

TEST_F(PrivacyPolicyTest, AgreeingGoesToTheBattleOnlyWithALocationChosen) {
    engine::PlayerPrefs::SetInt(StoredConsent::AgreedStartPolicy, 1);
    PrivacyPolicy& policy = Start();
    policy.ActivatePolicyGUI();
    Frames(1);
    Tap("Privacy agree button");
    EXPECT_EQ(Stored(StoredConsent::AgreedPolicy), 1);
    EXPECT_FALSE(policy.IsUIActive());
    // The fixture's "Game" scene holds just this object, so finding it means that the battle was
    // loaded. Without a location, agreeing only stores the consent and closes the screen.
    EXPECT_EQ(engine::GameObject::Find("Battle scene"), nullptr);
    Tap("Privacy banner");
    Tap("Privacy withdraw button");
    EXPECT_EQ(Stored(StoredConsent::AgreedPolicy), 0);

    GameModel::LocationInfo = LocationInfo("0_0", 0, 0, 0, 0, "First", 2, false);
    // Withdrawing left the screen open, so the agree button can be tapped again without going
    // through the banner.
    Tap("Privacy agree button");
    EXPECT_NE(engine::GameObject::Find("Battle scene"), nullptr);
    GameModel::LocationInfo.reset();
}

TEST(ServicesData, BrokenEntriesAreNamed) {
    // A complete text that parses without errors; each case below changes one spot in it.
    const std::string good = R"([privacy]
engine_ads = "https://a.example/1"
video_ads = "https://a.example/2"
analytics = "https://a.example/3"
ad_service = "https://a.example/4"
first_network = "https://a.example/5"
second_network = "https://a.example/6"
own = "https://a.example/7"
[review]
store = "https://a.example/store"
[[more_apps]]
name = "One"
colour = "#112233"
address = "https://a.example/one"
)";
    std::vector<std::string> errors;
    const auto data = ParseServicesData(good, "services.toml", errors);
    ASSERT_TRUE(data) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(data->apps.size(), 1u);
    EXPECT_EQ(data->links.own, "https://a.example/7");

    // In the third case the replaced line follows the [review] header, so by the rules of TOML the
    // empty list belongs to that table, and [[x]] takes over the app's keys: no top-level
    // more_apps is left. The last case adds a misspelt key, which is reported under its own
    // spelling.
    const struct {
        std::string from, to, error;
    } cases[] = {
        {"own = \"https://a.example/7\"", "own = \"file:///etc/passwd\"",
         "services.toml: [privacy] own: expected a plain http or https address"},
        {"[review]\nstore = \"https://a.example/store\"", "", "services.toml: [review]: missing"},
        {"[[more_apps]]", "more_apps = []\n[[x]]", "services.toml: [[more_apps]]: expected at least one app"},
        {"colour = \"#112233\"", "", "services.toml: [[more_apps]] 1 colour: missing"},
        {"name = \"One\"", "name = \"One\"\nadress = \"https://a.example\"", "[[more_apps]] 1 adress"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        // If the searched text is not found, replace throws std::out_of_range, so a change to the
        // good text has to be carried over into the cases.
        text.replace(text.find(c.from), c.from.size(), c.to);
        errors.clear();
        EXPECT_FALSE(ParseServicesData(text, "services.toml", errors)) << c.error;
        // One change may cause several errors, so the whole list is searched and a part of a
        // message is enough.
        bool found = false;
        for (const std::string& e : errors)
            found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.error << "\n" << (errors.empty() ? "(no error)" : errors.front());
    }
}

} // namespace
} // namespace pinfolk::test
