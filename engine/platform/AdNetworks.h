#pragma once
#include <string>
#include <string_view>

#include "engine/widgets/Signal.h"

namespace engine {

// Stand-ins for two interstitial ad networks' client libraries. They load nothing: a cached advert is
// ready at once, and showing it puts a full-screen advert of our own over the game, with a close button
// (the back key closes it too). Each impression and each consent the game gives is recorded in
// ServiceRecord with the consent in force. Ids, signatures and keys are checked for form and kept in
// memory only: never logged nor written. Main thread only.

// The first network: a client made with the application's id and signature, caching adverts by location.
class AdNetworkA {
  public:
    AdNetworkA() = delete;

    static constexpr const char* Name = "AdNetworkA";
    static constexpr const char* DefaultLocation = "Default";
    static constexpr size_t kAppIdLength = 24;     // hexadecimal digits
    static constexpr size_t kSignatureLength = 40; // hexadecimal digits

    static bool IsWellFormedAppId(std::string_view appId);
    static bool IsWellFormedSignature(std::string_view signature);

    // False, leaving no client, when either is malformed (one line, without the values).
    static bool StartWithAppId(std::string_view appId, std::string_view signature);
    static bool IsStarted();

    // Nothing is cached without a client.
    static void CacheInterstitial(std::string_view location);
    static bool HasInterstitial(std::string_view location);
    // Shows the advert cached at `location` and uses it up; false when there is none.
    static bool ShowInterstitial(std::string_view location);

    static void SetRestrictDataCollection(bool restrict);
    static bool DataCollectionRestricted();

    // Back to a fresh process (tests).
    static void Reset();
};

// The second network: a library that is initialised, given its SDK key, and keeps one advert preloaded.
class AdNetworkB {
  public:
    AdNetworkB() = delete;

    static constexpr const char* Name = "AdNetworkB";
    static constexpr size_t kSdkKeyLength = 86; // characters of the URL-safe base64 alphabet

    static bool IsWellFormedSdkKey(std::string_view key);

    static void Initialize();
    static bool IsInitialized();
    // False, keeping no key, when it is malformed (one line, without the key).
    static bool SetSdkKey(std::string_view key);
    static bool HasSdkKey();

    // "true" or "false"; anything else is refused with a logged line. Empty until given.
    static void SetUserConsent(std::string_view consent);
    static const std::string& UserConsent();

    // Nothing is preloaded before Initialize and a key.
    static void PreloadInterstitial();
    static bool IsInterstitialPreloaded();
    // Shows the preloaded advert and uses it up; false when there is none.
    static bool ShowInterstitial();

    static void Reset();
};

// The advert on screen, whichever network showed it.
class InterstitialAd {
  public:
    InterstitialAd() = delete;

    static bool IsShowing();
    // The network of the advert showing, or of the last one shown.
    static const std::string& Network();
    // Closes the advert showing, as its close button does; false when none is.
    static bool Close();

    static inline Signal<> onClosed;

    static constexpr const char* CloseButtonName = "Advert close button";
};

} // namespace engine
