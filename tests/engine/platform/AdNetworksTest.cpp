/*
 * Tests the credentials, caching, display and consent records of two advert networks that share
 * one interstitial screen. An advert needs accepted credentials, then a cache or preload call, and
 * only then can it be shown, which uses it up. The networks keep their state in statics, so the
 * fixture resets both around each test. What they did is read back from the captured log and from
 * Record().
 */
#include "engine/platform/AdNetworks.h"
#include "PlatformFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/EngineAnalytics.h"

namespace engine::platform_test {
namespace {

const std::string kAppId(24, 'a');
// Forty hex digits in both letter cases, as either case has to be accepted.
const std::string kSignature = "0123456789abcdef0123456789ABCDEF01234567";
// 86 characters, ending in a sample of the less usual ones a key may hold, '-' and '_' among them.
const std::string kSdkKey = std::string(80, 'x') + "-_09AZ";

class AdNetworksTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        AdNetworkA::Reset();
        AdNetworkB::Reset();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the networks are reset while the platform fixture
        // is still up.
        AdNetworkA::Reset();
        AdNetworkB::Reset();
        PlatformTest::TearDown();
    }
};

TEST_F(AdNetworksTest, CredentialsAreCheckedForForm) {
    // The second row has the wrong lengths: 25, 39 and 87 characters. The third has the right
    // lengths, 24, 40 and 86, but ends each value in a character that is not allowed, so length
    // and alphabet are tested apart.
    struct Case {
        std::string id, signature, key;
        bool idOk, signatureOk, keyOk;
    } cases[] = {
        {kAppId, kSignature, kSdkKey, true, true, true},
        {kAppId + "0", kSignature.substr(1), kSdkKey + "x", false, false, false},
        {std::string(23, 'a') + "g", std::string(39, '0') + " ", std::string(85, 'x') + "+", false, false,
         false},
        {"", "", "", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdNetworkA::IsWellFormedAppId(c.id), c.idOk) << c.id;
        EXPECT_EQ(AdNetworkA::IsWellFormedSignature(c.signature), c.signatureOk) << c.signature;
        EXPECT_EQ(AdNetworkB::IsWellFormedSdkKey(c.key), c.keyOk) << c.key;
    }
}

TEST_F(AdNetworksTest, NothingIsCachedWithoutWellFormedCredentialsAndTheyAreNeverLogged) {
    // Made before the first call, so that lines written while credentials are being refused are
    // captured too.
    LogCapture log;
    EXPECT_FALSE(AdNetworkA::StartWithAppId(kAppId, "not a signature"));
    // The refused start must leave the network unstarted, so this request caches nothing.
    AdNetworkA::CacheInterstitial(AdNetworkA::DefaultLocation);
    EXPECT_FALSE(AdNetworkA::HasInterstitial(AdNetworkA::DefaultLocation));
    AdNetworkB::Initialize();
    // Dropping two characters leaves 84, too short to be accepted. Initialize alone is not enough
    // for a preload.
    EXPECT_FALSE(AdNetworkB::SetSdkKey(kSdkKey.substr(2)));
    AdNetworkB::PreloadInterstitial();
    EXPECT_FALSE(AdNetworkB::IsInterstitialPreloaded());
    EXPECT_FALSE(AdNetworkB::ShowInterstitial());

    ASSERT_TRUE(AdNetworkA::StartWithAppId(kAppId, kSignature));
    ASSERT_TRUE(AdNetworkB::SetSdkKey(kSdkKey));
    AdNetworkA::CacheInterstitial(AdNetworkA::DefaultLocation);
    AdNetworkB::PreloadInterstitial();
    ASSERT_TRUE(AdNetworkB::ShowInterstitial());
    ASSERT_TRUE(InterstitialAd::Close());
    ASSERT_TRUE(AdNetworkA::ShowInterstitial(AdNetworkA::DefaultLocation));
    // The shortened key is looked for as well, because a log line quoting the refused value would
    // not contain the full key.
    for (const std::string& line : log.Lines())
        for (const std::string& secret : {kAppId, kSignature, kSdkKey, kSdkKey.substr(2)})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    for (const std::string& line : Record())
        for (const std::string& secret : {kAppId, kSignature, kSdkKey})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(AdNetworksTest, AShownAdvertIsUsedUpCoversTheGameAndClosesByItsButtonOrTheBackKey) {
    ASSERT_TRUE(AdNetworkA::StartWithAppId(kAppId, kSignature));
    AdNetworkA::CacheInterstitial(AdNetworkA::DefaultLocation);
    // Adverts are cached per location: one held for the default location does not serve another.
    EXPECT_FALSE(AdNetworkA::HasInterstitial("Elsewhere"));
    EXPECT_FALSE(AdNetworkA::ShowInterstitial("Elsewhere"));
    int closed = 0;
    InterstitialAd::onClosed.AddListener([&closed] { ++closed; });

    ASSERT_TRUE(AdNetworkA::ShowInterstitial(AdNetworkA::DefaultLocation));
    EXPECT_FALSE(AdNetworkA::HasInterstitial(AdNetworkA::DefaultLocation));
    // Showing took the only cached advert, so a second call has nothing to show until
    // CacheInterstitial runs again.
    EXPECT_FALSE(AdNetworkA::ShowInterstitial(AdNetworkA::DefaultLocation));
    Frames(2);
    EXPECT_TRUE(InterstitialAd::IsShowing());
    EXPECT_EQ(InterstitialAd::Network(), AdNetworkA::Name);
    // The advert takes the pointer everywhere, the close button included.
    EXPECT_TRUE(UiScreenCentre(InterstitialAd::CloseButtonName).has_value());
    Tap(InterstitialAd::CloseButtonName);
    EXPECT_FALSE(InterstitialAd::IsShowing());
    EXPECT_EQ(closed, 1);

    // A new advert is cached for the second way of closing; the listener must count one close for
    // each way.
    AdNetworkA::CacheInterstitial(AdNetworkA::DefaultLocation);
    ASSERT_TRUE(AdNetworkA::ShowInterstitial(AdNetworkA::DefaultLocation));
    Frames(2);
    Back();
    EXPECT_FALSE(InterstitialAd::IsShowing());
    EXPECT_EQ(closed, 2);
    // The back key was the advert's: nothing under it saw a press.
    EXPECT_FALSE(BackKey::AnyScreen());
    // The listener holds a reference to the local counter while the event is static, so it has to
    // go before this function returns.
    InterstitialAd::onClosed.RemoveAllListeners();
}

TEST_F(AdNetworksTest, ConsentAndImpressionsAreRecordedWithTheConsentInForce) {
    ASSERT_TRUE(AdNetworkA::StartWithAppId(kAppId, kSignature));
    AdNetworkB::Initialize();
    ASSERT_TRUE(AdNetworkB::SetSdkKey(kSdkKey));
    EngineAnalytics::SetLimitUserTracking(true);
    AdNetworkA::SetRestrictDataCollection(true);
    AdNetworkB::SetUserConsent("false");
    // A value that is neither yes nor no is refused: the earlier "false" stays in force and no
    // record is written.
    AdNetworkB::SetUserConsent("maybe");
    EXPECT_EQ(AdNetworkB::UserConsent(), "false");
    AdNetworkB::PreloadInterstitial();
    ASSERT_TRUE(AdNetworkB::ShowInterstitial());
    InterstitialAd::Close();
    // Changed before A shows anything, so A's impression must carry the new setting and not the
    // earlier one.
    AdNetworkA::SetRestrictDataCollection(false);
    AdNetworkA::CacheInterstitial(AdNetworkA::DefaultLocation);
    ASSERT_TRUE(AdNetworkA::ShowInterstitial(AdNetworkA::DefaultLocation));
    // The whole record is compared, in order. Starting, setting the key and caching leave no line.
    // A's advert is still open at this point, so only B has a closing line.
    EXPECT_EQ(Record(), (std::vector<std::string>{
                            "engine analytics\tlimit user tracking = true",
                            "AdNetworkA\trestrict data collection = true",
                            "AdNetworkB\tuser consent = false",
                            "AdNetworkB\timpression, consent false",
                            "AdNetworkB\tadvert closed",
                            "AdNetworkA\trestrict data collection = false",
                            "AdNetworkA\timpression, consent unrestricted",
                        }));
}

} // namespace
} // namespace engine::platform_test
