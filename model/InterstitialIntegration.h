#pragma once

namespace pinfolk {

// Adverts between battles. A finished battle only raises the flag; the advert component reads it when the
// battle scene starts again.
class InterstitialIntegration {
  public:
    InterstitialIntegration() = delete;

    // A battle has ended since the last check.
    static inline bool AllowShowInterstitial = false;
};

} // namespace pinfolk
