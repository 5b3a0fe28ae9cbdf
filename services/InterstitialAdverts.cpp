/*
 * Decides when a full-screen advert is shown and which of two networks supplies it. Start sets up
 * the networks once, has both fetch an advert, and calls ShowInterstial if the shared
 * AllowShowInterstitial flag was raised. ShowInterstial lets only every third request through and
 * prefers network B over A. The flags, the request count and the account label live in
 * InterstitialIntegration and not in an instance, so they outlast any one component until ResetRun
 * clears them.
 */
#include "services/InterstitialAdverts.h"

#include "engine/core/Log.h"
#include "engine/platform/AdNetworks.h"
#include "engine/platform/Settings.h"
#include "model/GameModel.h"
#include "model/InterstitialIntegration.h"
#include "services/ServiceRandom.h"

namespace pinfolk {
namespace {

using II = InterstitialIntegration;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

bool AboveAdvertLevel() {
    // Strictly above: at kMaxAdvertLevel itself adverts still appear.
    return GameModel::Level() > II::kMaxAdvertLevel;
}

} // namespace

const InterstitialAdverts::Account& InterstitialAdverts::AccountFor(float r) {
    // A draw equal to the share still picks the second account.
    return r <= kSecondAccountShare ? kSecondAccount : kMainAccount;
}

void InterstitialAdverts::SetUpNetworks() {
    engine::AdNetworkB::Initialize();
    const Account& account = AccountFor(ServiceRandom::Stream().value());
    II::adAccountLabel = std::string(account.publisher) + " " + std::string(kStoreName);
    const std::string appId = engine::Settings::Get(account.appIdSetting).value_or("");
    const std::string signature = engine::Settings::Get(account.signatureSetting).value_or("");
    const std::string sdkKey = engine::Settings::Get(account.sdkKeySetting).value_or("");
    // Missing settings only cause a warning. Set-up goes on and adsInitialized becomes true, so
    // later starts do not try again until ResetRun.
    if (appId.empty() || signature.empty() || sdkKey.empty())
        engine::Log::Warning("ADS: the settings " + std::string(account.appIdSetting) + ", " +
                             account.signatureSetting + " and " + account.sdkKeySetting +
                             " are not all set; the networks without them show no adverts");
    engine::AdNetworkA::StartWithAppId(appId, signature);
    II::adsInitialized = true;
    engine::AdNetworkB::Initialize();
    engine::AdNetworkB::SetSdkKey(sdkKey);
    engine::Log::Info("ADS inited " + II::adAccountLabel);
}

void InterstitialAdverts::Start() {
    // Checked at every start, not only the first: a run that passes the level stops showing adverts.
    if (AboveAdvertLevel()) {
        II::AllowShowInterstitial = false;
        return;
    }
    if (!II::adsInitialized) SetUpNetworks();
    if (engine::AdNetworkA::IsStarted())
        engine::AdNetworkA::CacheInterstitial(engine::AdNetworkA::DefaultLocation);
    if (engine::AdNetworkB::HasSdkKey()) engine::AdNetworkB::PreloadInterstitial();
    engine::Log::Info(std::string("ADS ReturnedFromGame = ") + TrueFalse(II::AllowShowInterstitial));
    if (II::AllowShowInterstitial) {
        ShowInterstial();
        // ShowInterstial clears this only when it lets a request through, so it is cleared here
        // for its early returns too.
        II::AllowShowInterstitial = false;
    }
}

void InterstitialAdverts::ShowInterstial() {
    if (AboveAdvertLevel() || !II::adsInitialized) {
        II::ShowingInterstitial = false;
        return;
    }
    II::interstitialRequestCount += 1;
    // Requests 1 and 2 are turned down; the third passes and sets the count back to 0. Requests
    // above the advert level, or before set-up, return earlier and are not counted.
    if (II::interstitialRequestCount <= 2) {
        engine::Log::Info("ADS Don't display Interstitial");
        II::ShowingInterstitial = false;
        return;
    }
    II::interstitialRequestCount = 0;
    II::ShowingInterstitial = true;
    II::AllowShowInterstitial = false;
    engine::Log::Info("ADS ShowInterstialGameOverSurvival");
    // Both networks are asked before either shows anything, so the log gives the state the choice
    // was based on. If neither is ready, nothing is shown and the count still starts again.
    const bool firstReady = engine::AdNetworkA::HasInterstitial(engine::AdNetworkA::DefaultLocation);
    const bool secondReady = engine::AdNetworkB::IsInterstitialPreloaded();
    engine::Log::Info(std::string("ADS hasCached") + engine::AdNetworkA::Name + " = " +
                      TrueFalse(firstReady));
    engine::Log::Info(std::string("ADS hasCached") + engine::AdNetworkB::Name + " = " +
                      TrueFalse(secondReady));
    if (secondReady) {
        engine::Log::Info("ADS Show " + II::adAccountLabel + " " + engine::AdNetworkB::Name + " ad!");
        engine::AdNetworkB::ShowInterstitial();
        // Fetches the next advert at once, as the one just shown is used up.
        engine::AdNetworkB::PreloadInterstitial();
    } else if (firstReady) {
        ShowFirstNetwork();
    }
}

// Does not check for a cached advert itself; both callers do so first.
void InterstitialAdverts::ShowFirstNetwork() {
    engine::Log::Info("ADS Show " + II::adAccountLabel + " " + engine::AdNetworkA::Name + "!");
    engine::AdNetworkA::ShowInterstitial(engine::AdNetworkA::DefaultLocation);
}

void InterstitialAdverts::CacheFirstNetworkInterstitial() {
    engine::AdNetworkA::CacheInterstitial(engine::AdNetworkA::DefaultLocation);
}

// Goes past the request count and the level check, and leaves the shared flags alone.
void InterstitialAdverts::ShowFirstNetworkInterstitial() {
    if (engine::AdNetworkA::HasInterstitial(engine::AdNetworkA::DefaultLocation)) ShowFirstNetwork();
}

void InterstitialAdverts::ResetRun() {
    II::AllowShowInterstitial = false;
    II::ShowingInterstitial = false;
    // With this false, the next Start at an advert level sets up the networks again and draws a
    // new account.
    II::adsInitialized = false;
    II::interstitialRequestCount = 0;
    II::adAccountLabel.clear();
    engine::AdNetworkA::Reset();
    engine::AdNetworkB::Reset();
}

} // namespace pinfolk
