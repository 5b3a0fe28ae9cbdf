/*
 * Simulates two ad networks whose adverts end up on one shared full-screen canvas. Each network
 * keeps its state in a function-local static: a valid id or key comes first, then an advert is
 * cached or preloaded, and showing it uses it up. Both show calls end in ShowAdvert, which
 * replaces whatever advert is up and registers it for the back key. The close button and the back
 * key both lead to InterstitialAd::Close, which takes the canvas down, records the closing and
 * then invokes onClosed.
 */
#include "engine/platform/AdNetworks.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/OverlayUi.h"
#include "engine/platform/ServiceRecord.h"
#include "engine/widgets/Image.h"

namespace engine {
namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsUrlSafeBase64(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The length must match exactly and is tested first, so an empty or overlong text fails without a
// character being looked at.
template <class Pred> bool AllOf(std::string_view text, size_t length, Pred pred) {
    return text.size() == length && std::all_of(text.begin(), text.end(), pred);
}

struct NetworkA {
    bool started = false;
    std::string appId, signature;
    // The transparent comparator lets find take a string_view without building a string for each
    // lookup.
    std::set<std::string, std::less<>> cached;
    bool restricted = false;
};

struct NetworkB {
    bool initialized = false;
    std::string sdkKey;
    std::string consent;
    bool preloaded = false;
};

NetworkA& TheA() {
    static NetworkA a;
    return a;
}

NetworkB& TheB() {
    static NetworkB b;
    return b;
}

// The one advert slot both networks share. A zero backScreen means nothing is registered, and
// network outlives the closing so that Network() can still name the last advert.
struct Showing {
    Ref<GameObject> screen;
    BackKey::ScreenId backScreen = 0;
    std::string network;
};

Showing& TheShowing() {
    static Showing showing;
    return showing;
}

// The advert itself: a poster of a game that does not exist, with the network's name at the foot.
void ShowAdvert(const std::string& network, const Color& accent, std::string_view consent) {
    Showing& showing = TheShowing();
    if (GameObject* old = showing.screen.Get()) Destroy(old);
    // Drops the replaced advert's registration before a new id overwrites it. On the first show
    // the id is zero, which matches no screen.
    BackKey::Unregister(showing.backScreen);
    showing.network = network;
    ServiceRecord::Write(network, "impression, consent " + std::string(consent));
    Log::Info("Advert shown by " + network);

    GameObject* canvas = overlay::Canvas("Interstitial advert", 2000);
    showing.screen = canvas;
    Transform& root = canvas->transform();
    overlay::Shade("Advert background", root, {0.04f, 0.05f, 0.08f, 1});
    Image* poster = overlay::Panel("Advert poster", root, {{0.5f, 0.5f}, {0, -10}, {880, 540}}, accent);
    Transform& p = poster->transform();
    overlay::Panel("Advert sky", p, {{0.5f, 1}, {0, -150}, {840, 260}}, {0.55f, 0.78f, 0.95f, 1});
    overlay::Panel("Advert hill", p, {{0.5f, 1}, {-150, -250}, {420, 70}}, {0.3f, 0.62f, 0.3f, 1});
    overlay::Panel("Advert hill 2", p, {{0.5f, 1}, {170, -255}, {460, 60}}, {0.25f, 0.55f, 0.28f, 1});
    overlay::Panel("Advert sun", p, {{0.5f, 1}, {300, -80}, {70, 70}}, {1, 0.86f, 0.3f, 1});
    overlay::Label("Advert title", p, {{0.5f, 0}, {0, 200}, {840, 70}}, "STAND-IN ADVERT", 56,
                   Color::White());
    overlay::Label("Advert text", p, {{0.5f, 0}, {0, 140}, {840, 40}},
                   "A full-screen advert of another game would show here.", 26, Color::White());
    overlay::Panel("Advert install", p, {{0.5f, 0}, {0, 70}, {300, 64}}, {0.95f, 0.6f, 0.15f, 1})
        ->set_raycastTarget(false);
    overlay::Label("Advert install text", p, {{0.5f, 0}, {0, 70}, {300, 64}}, "Nothing to install", 26,
                   Color::White());
    overlay::Label("Advert network", p, {{0.5f, 0}, {0, 18}, {840, 30}}, "Advert by " + network, 20,
                   {1, 1, 1, 0.8f});
    overlay::TextButton(InterstitialAd::CloseButtonName, root, {{1, 1}, {-48, -44}, {64, 64}}, "X",
                        [] { InterstitialAd::Close(); }, {0.2f, 0.2f, 0.2f, 0.9f});
    // The canvas is the owner, so the registration also lapses if the canvas is destroyed by some
    // way other than Close.
    showing.backScreen = BackKey::Register(*canvas, [] { InterstitialAd::Close(); });
}

} // namespace

bool AdNetworkA::IsWellFormedAppId(std::string_view appId) {
    return AllOf(appId, kAppIdLength, IsHex);
}

bool AdNetworkA::IsWellFormedSignature(std::string_view signature) {
    return AllOf(signature, kSignatureLength, IsHex);
}

// May be called again: a valid pair replaces the old one, while a malformed one ends the client
// already running. Cached locations and the data restriction are left alone in both cases.
bool AdNetworkA::StartWithAppId(std::string_view appId, std::string_view signature) {
    NetworkA& a = TheA();
    if (!IsWellFormedAppId(appId) || !IsWellFormedSignature(signature)) {
        Log::Warning(std::string(Name) + ": the application id is not 24 or the signature not 40 hexadecimal "
                                         "digits; no client is made");
        a.started = false;
        a.appId.clear();
        a.signature.clear();
        return false;
    }
    a.appId.assign(appId);
    a.signature.assign(signature);
    a.started = true;
    return true;
}

bool AdNetworkA::IsStarted() {
    return TheA().started;
}

void AdNetworkA::CacheInterstitial(std::string_view location) {
    NetworkA& a = TheA();
    if (!a.started) {
        Log::Warning(std::string(Name) + ": cannot cache an advert without a client");
        return;
    }
    // A set holds each location once, so caching "Default" twice still allows only one showing.
    a.cached.emplace(location);
}

bool AdNetworkA::HasInterstitial(std::string_view location) {
    const NetworkA& a = TheA();
    return a.started && a.cached.find(location) != a.cached.end();
}

// The cache entry is erased before the advert goes up, so a second call for the same location
// returns false until it is cached again. The consent text is read at this moment; a later change
// does not alter an impression already recorded.
bool AdNetworkA::ShowInterstitial(std::string_view location) {
    NetworkA& a = TheA();
    auto it = a.cached.find(location);
    if (!a.started || it == a.cached.end()) return false;
    a.cached.erase(it);
    ShowAdvert(Name, Color::Hex(0x2f5d8a), a.restricted ? "data collection restricted" : "unrestricted");
    return true;
}

// Needs no client, so the choice can be made before StartWithAppId and holds through it.
void AdNetworkA::SetRestrictDataCollection(bool restrict) {
    TheA().restricted = restrict;
    ServiceRecord::Write(Name,
                         restrict ? "restrict data collection = true" : "restrict data collection = false");
}

bool AdNetworkA::DataCollectionRestricted() {
    return TheA().restricted;
}

// Assigning a fresh value clears every field at once. An advert already on screen stays, since its
// state lives in Showing.
void AdNetworkA::Reset() {
    TheA() = NetworkA{};
}

bool AdNetworkB::IsWellFormedSdkKey(std::string_view key) {
    return AllOf(key, kSdkKeyLength, IsUrlSafeBase64);
}

// Independent of SetSdkKey: the two may come in either order, because PreloadInterstitial tests
// for both.
void AdNetworkB::Initialize() {
    TheB().initialized = true;
}

bool AdNetworkB::IsInitialized() {
    return TheB().initialized;
}

// A malformed key also discards a good one set earlier, so later preloads are refused. An advert
// preloaded before that can still be shown, as ShowInterstitial looks only at the preloaded flag.
bool AdNetworkB::SetSdkKey(std::string_view key) {
    NetworkB& b = TheB();
    if (!IsWellFormedSdkKey(key)) {
        Log::Warning(std::string(Name) +
                     ": the SDK key is not 86 characters of the URL-safe base64 alphabet; "
                     "it is not used");
        b.sdkKey.clear();
        return false;
    }
    b.sdkKey.assign(key);
    return true;
}

bool AdNetworkB::HasSdkKey() {
    return !TheB().sdkKey.empty();
}

// Consent is kept as text so that three states stay apart: "true", "false" and empty for never
// given. A refused value leaves the earlier answer in force.
void AdNetworkB::SetUserConsent(std::string_view consent) {
    if (consent != "true" && consent != "false") {
        Log::Warning(std::string(Name) +
                     ": user consent must be \"true\" or \"false\"; it is left as it was");
        return;
    }
    TheB().consent.assign(consent);
    ServiceRecord::Write(Name, "user consent = " + std::string(consent));
}

const std::string& AdNetworkB::UserConsent() {
    return TheB().consent;
}

void AdNetworkB::PreloadInterstitial() {
    NetworkB& b = TheB();
    if (!b.initialized || b.sdkKey.empty()) {
        Log::Warning(std::string(Name) + ": cannot preload an advert before it is initialised with a key");
        return;
    }
    b.preloaded = true;
}

bool AdNetworkB::IsInterstitialPreloaded() {
    return TheB().preloaded;
}

bool AdNetworkB::ShowInterstitial() {
    NetworkB& b = TheB();
    if (!b.preloaded) return false;
    b.preloaded = false;
    // Both arms of the conditional become one temporary std::string, which lives until ShowAdvert
    // returns, so the view passed to it stays valid.
    ShowAdvert(Name, Color::Hex(0x7a3b8f), b.consent.empty() ? "not given" : b.consent);
    return true;
}

void AdNetworkB::Reset() {
    TheB() = NetworkB{};
}

// A canvas already marked for destruction counts as closed, even while the reference still reaches
// it.
bool InterstitialAd::IsShowing() {
    const GameObject* screen = TheShowing().screen.Get();
    return screen && !screen->IsBeingDestroyed();
}

const std::string& InterstitialAd::Network() {
    return TheShowing().network;
}

// The canvas is destroyed and the slot cleared before onClosed is invoked, so a handler sees
// IsShowing() as false and may show the next advert straight away. A repeated call finds nothing
// showing and returns false, so one closing is recorded and signalled once.
bool InterstitialAd::Close() {
    if (!IsShowing()) return false;
    Showing& showing = TheShowing();
    Destroy(showing.screen.Get());
    showing.screen.Reset();
    BackKey::Unregister(showing.backScreen);
    showing.backScreen = 0;
    ServiceRecord::Write(showing.network, "advert closed");
    onClosed.Invoke();
    return true;
}

} // namespace engine
