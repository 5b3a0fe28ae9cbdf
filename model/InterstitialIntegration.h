#pragma once
#include <string>

namespace pinfolk {

// Adverts between battles, as the run keeps them. A finished battle only raises the flag; the advert
// component (services) reads it when the battle scene starts again.
class InterstitialIntegration {
  public:
    InterstitialIntegration() = delete;

    // A battle has ended since the last check.
    static inline bool AllowShowInterstitial = false;
    // From the moment an advert is asked to show; false when a request is skipped.
    static inline bool ShowingInterstitial = false;
    // Both networks were set up (once a process).
    static inline bool adsInitialized = false;
    // Display requests since the last advert.
    static inline int interstitialRequestCount = 0;
    // The chosen account's publisher and store, for log lines: "Quillmarch Desktop".
    static inline std::string adAccountLabel;
    // Above it no advert is set up, cached or shown.
    static constexpr int kMaxAdvertLevel = 90;
};

} // namespace pinfolk
