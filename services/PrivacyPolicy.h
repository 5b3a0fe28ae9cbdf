#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/BackKey.h"

namespace engine {
class Button;
class CanvasGroup;
class Toggle;
} // namespace engine

namespace pinfolk {

// Everything the player sees and decides about privacy: the start notice that must be accepted once (its
// check box unlocks the accept button), the policy screen with the services' privacy pages, the banner that
// leads to it, and the tracking opt-out, stored and handed to the analytics service, the engine's
// analytics and both ad networks whenever the screen starts or the switch changes.
class PrivacyPolicy : public engine::Behaviour {
  public:
    // The last one started; none once it is gone.
    static inline PrivacyPolicy* Instance = nullptr;

    engine::Ref<engine::GameObject> _mainText;
    engine::Ref<engine::GameObject> _policyLinks;
    // The policy screen.
    engine::Ref<engine::GameObject> _UI;
    engine::Ref<engine::GameObject> _UIBanner;
    // The start notice and its hint arrows; each may be none.
    engine::Ref<engine::GameObject> _startPolicy;
    engine::Ref<engine::GameObject> _startPolicyArrowA;
    engine::Ref<engine::GameObject> _startPolicyArrowB;
    engine::Ref<engine::Toggle> _startPolicyToggle;
    // May be none.
    engine::Ref<engine::Toggle> _optOutToggle;
    // May be none.
    engine::Ref<engine::Button> _acceptStartPolicyButton;
    engine::Ref<engine::CanvasGroup> _acceptStartPolicyButtonCanvasGroup;

    // The pages the link buttons open (settings of the build).
    struct Links {
        std::string engineAds, videoAds, analytics, adService, firstNetwork, secondNetwork, own;
    } links;

    static constexpr float kDimmedAlpha = 0.3f;

    void ShowStartPolicy();
    void UpdateStartPolicyUI();
    void OnClickAcceptStartPolicy();
    void ApplyTrackingConsent();
    void OnToggleTrackingOptOut();
    static void SetUserConsent(bool consent);
    void ActivatePolicyGUI();
    void ClosePolicyGUI();
    void ClosePolicyBannerGUI();
    // Stores the agreement and goes to the battle, when a location is chosen to fight in.
    void AgreePolicy();
    void AgreePolicyReset();
    // Stores the opt-out and hands it on before the game quits.
    void OnButtonOptOutQuit();
    // The policy screen's links show in place of its main text.
    void ShowPolicyLinks();

    void ButtonEngineAdsPrivacyPolicy();
    void ButtonVideoAdsPrivacyPolicy();
    void ButtonAnalyticsPrivacyPolicy();
    void ButtonAdServicePrivacyPolicy();
    void ButtonFirstNetworkPrivacyPolicy();
    void ButtonSecondNetworkPrivacyPolicy();
    void OnButtonLinks();

    bool IsUIActive() const;
    bool IsPolicyActive() const;
    // The placement grid's guards, for whichever privacy screen is in the scene (false without one).
    static bool AnyUIActive();
    static bool AnyPolicyActive();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

  private:
    void SetPolicyScreenShown(bool shown);
    static void OpenLink(const std::string& address);

    engine::BackKey::ScreenId backScreen_ = 0;
};

} // namespace pinfolk
