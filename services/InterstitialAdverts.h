#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace pinfolk {

// The battle scene's advert component: sets the two ad networks up once a run, with one of two publisher
// accounts drawn at random, keeps an advert of each loaded, and on every third return to the battle scene
// after a finished battle shows one. Players above level 90 see none. Its statics live in
// InterstitialIntegration (model), where the flow raises the flag.
class InterstitialAdverts : public engine::Behaviour {
  public:
    struct Account {
        const char* publisher;
        // Setting names (environment or settings file) of the account's id, signature and key.
        const char* appIdSetting;
        const char* signatureSetting;
        const char* sdkKeySetting;
    };
    static constexpr Account kMainAccount{"Quillmarch", "PINFOLK_ADS_QUILLMARCH_APP_ID",
                                          "PINFOLK_ADS_QUILLMARCH_APP_SIGNATURE",
                                          "PINFOLK_ADS_QUILLMARCH_SDK_KEY"};
    static constexpr Account kSecondAccount{"Fenwright", "PINFOLK_ADS_FENWRIGHT_APP_ID",
                                            "PINFOLK_ADS_FENWRIGHT_APP_SIGNATURE",
                                            "PINFOLK_ADS_FENWRIGHT_SDK_KEY"};
    // A draw in [0, 1] at or below it books the run to the second account.
    static constexpr float kSecondAccountShare = 0.3f;
    static constexpr std::string_view kStoreName = "Desktop";

    // One display request: every third one shows an advert, when one is loaded.
    static void ShowInterstial();
    void CacheFirstNetworkInterstitial();
    void ShowFirstNetworkInterstitial();

    // The account a draw r in [0, 1] chooses.
    static const Account& AccountFor(float r);
    // Back to a fresh process (tests).
    static void ResetRun();

    void Start() override;

  private:
    static void SetUpNetworks();
    static void ShowFirstNetwork();
};

} // namespace pinfolk
