/*
 * Decides which privacy panels show and turns the stored opt-out into one consent flag for
 * analytics and both ad networks. A changed choice is written to PlayerPrefs first;
 * ApplyTrackingConsent then asks StoredConsent, brings the check box in line and passes the flag
 * on through SetUserConsent. SetPolicyScreenShown ties the policy screen's visibility to its back
 * key registration, so the screen should be opened and closed only through it.
 */
#include "services/PrivacyPolicy.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/AdNetworks.h"
#include "engine/platform/Browser.h"
#include "engine/platform/EngineAnalytics.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Toggle.h"
#include "model/Analytics.h"
#include "model/GameModel.h"
#include "model/StoredConsent.h"

namespace pinfolk {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    // An unset or destroyed panel is skipped, so callers need not check which panels the scene
    // has.
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

bool Active(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* go = object.Get();
    // Looks at the whole hierarchy: a panel that is switched on under a hidden parent does not
    // count as active.
    return go && go->activeInHierarchy();
}

} // namespace

void PrivacyPolicy::Start() {
    Instance = this;
    Show(_startPolicy, false);
    SetPolicyScreenShown(false);
    Show(_mainText, true);
    Show(_policyLinks, false);
    // The banner is offered only in the first levels.
    if (GameModel::Level() >= 4) Show(_UIBanner, false);
    if (!StoredConsent::StartNoticeAccepted()) Invoke("ShowStartPolicy", 0.2f);
    // Runs at each start, whether or not the notice has been accepted, so the services get the
    // stored choice without waiting for a click.
    ApplyTrackingConsent();
}

void PrivacyPolicy::Update() {
    // Keeps the back key reaching the policy screen while it is up.
    if (backScreen_) engine::BackKey::Pressed();
}

void PrivacyPolicy::OnDestroy() {
    // The registered callback holds this object's pointer, so it is withdrawn before the object
    // goes.
    engine::BackKey::Unregister(backScreen_);
    backScreen_ = 0;
    if (Instance == this) Instance = nullptr;
}

void PrivacyPolicy::ShowStartPolicy() {
    if (_startPolicy.Get()) engine::Log::Info("PrivacyPolicy: the start notice is shown");
    Show(_startPolicy, true);
    UpdateStartPolicyUI();
}

void PrivacyPolicy::UpdateStartPolicyUI() {
    const engine::Toggle* toggle = _startPolicyToggle.Get();
    // A missing check box counts as unticked, which leaves the accept button disabled.
    const bool on = toggle && toggle->isOn();
    Show(_startPolicyArrowA, !on);
    Show(_startPolicyArrowB, on);
    if (engine::Button* accept = _acceptStartPolicyButton.Get()) accept->set_interactable(on);
    if (engine::CanvasGroup* group = _acceptStartPolicyButtonCanvasGroup.Get())
        group->alpha = on ? 1.0f : kDimmedAlpha;
}

void PrivacyPolicy::OnClickAcceptStartPolicy() {
    engine::PlayerPrefs::SetInt(StoredConsent::AgreedStartPolicy, 1);
    // Recording waited for the notice: the choice in force now lets it begin.
    ApplyTrackingConsent();
    // Logged after consent has been applied, so the event falls under the choice just put in
    // force.
    Analytics::LogEvent(Analytics::Events::OnClickAcceptStartPolicy);
    Show(_startPolicy, false);
}

// Goes by the stored choice, not by the check box, so it also works at start and in a scene
// without the box. The box is set without notifying, since a change event could lead back through
// OnToggleTrackingOptOut.
void PrivacyPolicy::ApplyTrackingConsent() {
    engine::Toggle* toggle = _optOutToggle.Get();
    if (!StoredConsent::OptedOut()) {
        if (toggle) toggle->SetIsOnWithoutNotify(false);
        SetUserConsent(true);
    } else {
        SetUserConsent(false);
        if (toggle) toggle->SetIsOnWithoutNotify(true);
    }
}

void PrivacyPolicy::OnToggleTrackingOptOut() {
    const engine::Toggle* toggle = _optOutToggle.Get();
    // A ticked box means opted out: it stores 1, and consent then goes out as false. A missing box
    // stores 0.
    engine::PlayerPrefs::SetInt(StoredConsent::OptOutToggle, toggle && toggle->isOn() ? 1 : 0);
    ApplyTrackingConsent();
}

// The receivers differ in sense: consent false becomes true for the tracking limit and the data
// restriction, but the text "false" for the second network.
void PrivacyPolicy::SetUserConsent(bool consent) {
    Analytics::ApplyConsent(consent);
    engine::EngineAnalytics::SetLimitUserTracking(!consent);
    engine::AdNetworkA::SetRestrictDataCollection(!consent);
    engine::AdNetworkB::SetUserConsent(consent ? "true" : "false");
}

void PrivacyPolicy::SetPolicyScreenShown(bool shown) {
    Show(_UI, shown);
    // A nonzero id means already registered. Registering again would overwrite the first id, and
    // that entry could no longer be withdrawn.
    if (shown && !backScreen_) {
        backScreen_ = engine::BackKey::Register(gameObject(), [this] { ClosePolicyGUI(); });
    } else if (!shown) {
        // Start comes through here with the id still 0, so hiding a screen that was never shown
        // must stay harmless.
        engine::BackKey::Unregister(backScreen_);
        backScreen_ = 0;
    }
}

void PrivacyPolicy::ActivatePolicyGUI() {
    gameObject().SetActive(true);
    SetPolicyScreenShown(true);
    // Back to the main text, because an earlier visit may have ended on the links page.
    Show(_mainText, true);
    Show(_policyLinks, false);
    Show(_UIBanner, false);
    Analytics::LogEvent(Analytics::Events::ActivatePolicyGUI);
}

// The back key ends here as well as the close button, and the banner that opening the screen hid
// comes back.
void PrivacyPolicy::ClosePolicyGUI() {
    SetPolicyScreenShown(false);
    Show(_UIBanner, true);
}

void PrivacyPolicy::ClosePolicyBannerGUI() {
    Show(_UIBanner, false);
}

void PrivacyPolicy::ShowPolicyLinks() {
    Show(_mainText, false);
    Show(_policyLinks, true);
}

void PrivacyPolicy::AgreePolicy() {
    // Stored before the location check, so the agreement is kept even when no battle is loaded.
    engine::PlayerPrefs::SetInt(StoredConsent::AgreedPolicy, 1);
    if (!GameModel::LocationInfo) {
        // The battle scene needs a location to fight in; without one the player stays where they were.
        engine::Log::Info("PrivacyPolicy: agreed; no location is chosen, so the battle is not loaded");
        ClosePolicyGUI();
        return;
    }
    engine::SceneManager::LoadScene("Game");
}

void PrivacyPolicy::AgreePolicyReset() {
    // Clears this agreement alone; the start notice and the opt-out keep their stored answers.
    engine::PlayerPrefs::SetInt(StoredConsent::AgreedPolicy, 0);
}

void PrivacyPolicy::OnButtonOptOutQuit() {
    // The choice is kept for the next start, and handed on before the event, which is then only logged.
    engine::PlayerPrefs::SetInt(StoredConsent::OptOutToggle, 1);
    ApplyTrackingConsent();
    Analytics::LogEvent(Analytics::Events::OnButtonOptOutQuit);
    engine::Application::Quit();
}

void PrivacyPolicy::OpenLink(const std::string& address) {
    if (address.empty()) {
        engine::Log::Warning("PrivacyPolicy: this privacy page has no address");
        return;
    }
    engine::Browser::Open(address);
}

void PrivacyPolicy::ButtonEngineAdsPrivacyPolicy() {
    OpenLink(links.engineAds);
}
void PrivacyPolicy::ButtonVideoAdsPrivacyPolicy() {
    OpenLink(links.videoAds);
}
void PrivacyPolicy::ButtonAnalyticsPrivacyPolicy() {
    OpenLink(links.analytics);
}
void PrivacyPolicy::ButtonAdServicePrivacyPolicy() {
    OpenLink(links.adService);
}
void PrivacyPolicy::ButtonFirstNetworkPrivacyPolicy() {
    OpenLink(links.firstNetwork);
}
void PrivacyPolicy::ButtonSecondNetworkPrivacyPolicy() {
    OpenLink(links.secondNetwork);
}
void PrivacyPolicy::OnButtonLinks() {
    OpenLink(links.own);
}

bool PrivacyPolicy::IsUIActive() const {
    return Active(_UI);
}

// Wider than IsUIActive: the start notice counts too, while the banner counts in neither.
bool PrivacyPolicy::IsPolicyActive() const {
    if (Active(_UI)) return true;
    if (_startPolicy.Get()) return Active(_startPolicy);
    return false;
}

bool PrivacyPolicy::AnyUIActive() {
    return Instance && Instance->IsUIActive();
}

bool PrivacyPolicy::AnyPolicyActive() {
    return Instance && Instance->IsPolicyActive();
}

// Start schedules ShowStartPolicy by its text name, so a renamed method needs the same change in
// this table and in that call.
const engine::MethodTable& PrivacyPolicy::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<PrivacyPolicy>({
        {"ShowStartPolicy", &PrivacyPolicy::ShowStartPolicy},
        {"UpdateStartPolicyUI", &PrivacyPolicy::UpdateStartPolicyUI},
        {"OnClickAcceptStartPolicy", &PrivacyPolicy::OnClickAcceptStartPolicy},
        {"OnToggleTrackingOptOut", &PrivacyPolicy::OnToggleTrackingOptOut},
        {"ActivatePolicyGUI", &PrivacyPolicy::ActivatePolicyGUI},
        {"ClosePolicyGUI", &PrivacyPolicy::ClosePolicyGUI},
        {"ClosePolicyBannerGUI", &PrivacyPolicy::ClosePolicyBannerGUI},
        {"AgreePolicy", &PrivacyPolicy::AgreePolicy},
        {"AgreePolicyReset", &PrivacyPolicy::AgreePolicyReset},
        {"OnButtonOptOutQuit", &PrivacyPolicy::OnButtonOptOutQuit},
    });
    return table;
}

} // namespace pinfolk
