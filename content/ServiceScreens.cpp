/*
 * Reads the services' addresses and the list of advertised apps from services.toml, and builds the
 * screens and objects that use them. LoadServicesData parses the file into one shared
 * ServicesData, replaced only when the whole file is right. BuildPrivacyScreens and
 * BuildMoreAppsButton copy what they need out of it, so the load has to come first, and a later
 * load does not reach screens already built. The buttons and check boxes made here only pass taps
 * on to PrivacyPolicy and MoreAppsButton, which receive pointers to the widgets they work with.
 */
#include "content/ServiceScreens.h"

#include <algorithm>
#include <cmath>

#include "content/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Browser.h"
#include "engine/platform/RatePrompt.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "services/InterstitialAdverts.h"
#include "services/MoreAppsButton.h"

namespace pinfolk {
namespace {

using engine::Color;
using ui::Call;
using ui::Hidden;
using ui::Place;

constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kPaper{0.95f, 0.95f, 0.93f, 1};
constexpr Color kBlue = Color::Hex(0x3b6ea5);
constexpr Color kGo = Color::Hex(0x3f9b3f);
constexpr Color kGrey = Color::Hex(0x6b7280);

// The one writable copy, with no apps until a load succeeds. Code outside reaches it through
// Services(), which is read-only.
ServicesData& TheServices() {
    static ServicesData data;
    return data;
}

// Gives back either an address the browser can open or an empty string. A bad one is reported and
// then cleared, so it cannot travel on; an empty one adds no error of its own here.
std::string Address(FieldReader& in, std::string_view field) {
    std::string address = in.Text(field);
    if (!address.empty() && !engine::Browser::IsOpenable(address)) {
        in.Fail(field, "expected a plain http or https address, not \"" + address + "\"");
        address.clear();
    }
    return address;
}

// A check box: a box that takes the taps, with its mark shown while it is on. Starts off.
engine::Toggle* CheckBox(std::string name, engine::Transform& parent, const Place& place) {
    engine::Image* box = ui::Panel(std::move(name), parent, place, Color::White());
    engine::Image* mark =
        ui::Panel("Check mark", box->transform(), Place::Stretch({0, 0}, {1, 1}, {8, 8}), kGo);
    // The mark lies on top of the box, so it must let taps through or the middle of the box would
    // not answer.
    mark->set_raycastTarget(false);
    auto* toggle = box->gameObject().AddComponent<engine::Toggle>();
    toggle->set_graphic(mark);
    // Set without notice, so that building the box does not look like a player's choice. Callers
    // add their listeners afterwards.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

// A small picture of an app: its colour, a hill and a sun, its initial.
std::shared_ptr<engine::Sprite> AppPicture(const ServicesData::App& app) {
    constexpr int kSize = 64;
    // Starts as a plain sheet of the app's colour; the loops below paint over it.
    std::vector<Color> px(kSize * kSize, app.colour);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measured at the pixel's middle, half a pixel in, so the shapes are not shifted
            // towards one corner.
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // The hill's edge runs between y 10 and 26 in about one wave across the picture. The
            // sun, with its middle at 46, 46 and a radius of 9, goes no lower than 37, so the two
            // do not meet.
            if (fy < 18.0f + 8.0f * std::sin(fx / 10.0f))
                px[static_cast<size_t>(y * kSize + x)] = {0.2f, 0.5f, 0.25f, 1};
            if (std::hypot(fx - 46.0f, fy - 46.0f) < 9.0f)
                px[static_cast<size_t>(y * kSize + x)] = {1, 0.88f, 0.35f, 1};
        }
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
    texture->SetPixels(px);
    texture->name = "More apps " + app.name;
    auto sprite = engine::Sprite::Create(texture);
    // A sprite that could not be made is returned as null, and BuildMoreAppsButton still adds it
    // to its list.
    if (sprite) sprite->name = app.name;
    return sprite;
}

// Builds the first-run notice and hands the policy each widget it has to show, hide or read. All
// of it hangs under the shade, so switching off _startPolicy hides the whole notice.
void BuildStartNotice(PrivacyPolicy& policy, engine::Transform& canvas) {
    engine::Image* shade = ui::Panel("Start notice", canvas, Place::Stretch(), {0, 0, 0, 0.7f});
    policy._startPolicy = &shade->gameObject();
    engine::Image* box = ui::Panel("Start notice box", shade->transform(),
                                   Place::At({0.5f, 0.5f}, {0, 0}, {820, 470}), kPaper);
    engine::Transform& b = box->transform();
    ui::Label("Start notice title", b, Place::At({0.5f, 1}, {0, -45}, {760, 56}), "Before you play", 40,
              engine::TextAnchor::MiddleCenter, kInk);
    ui::Label("Start notice text", b, Place::At({0.5f, 1}, {0, -130}, {740, 100}),
              "Pinfolk records how the game is played, and shows adverts between battles. Read how in the "
              "privacy policy; you can turn the tracking off there at any time.",
              24, engine::TextAnchor::MiddleCenter, kInk);
    ui::TextButton("Start notice policy button", b, Place::At({0.5f, 1}, {0, -215}, {320, 50}),
                   "Read the privacy policy", Call(&policy, &PrivacyPolicy::ActivatePolicyGUI), kGrey);

    engine::Toggle* check = CheckBox("Start notice check box", b, Place::At({0, 0}, {150, 170}, {48, 48}));
    // Holds a Ref and not the bare pointer, so a change that arrives after the policy is destroyed
    // does nothing. The new value is not passed on; the policy has the toggle itself through
    // _startPolicyToggle.
    check->onValueChanged.AddListener([ref = engine::Ref<PrivacyPolicy>(&policy)](bool) {
        if (PrivacyPolicy* p = ref.Get()) p->UpdateStartPolicyUI();
    });
    policy._startPolicyToggle = check;
    ui::Label("Start notice check box text", b, Place::At({0, 0}, {200, 170}, {560, 48}, {0, 0.5f}),
              "I have read and accept the privacy policy", 26, engine::TextAnchor::MiddleLeft, kInk);
    // The arrows start in the state that fits an unticked box: A is shown beside the check box, B
    // is hidden beside the accept button.
    policy._startPolicyArrowA = &ui::Label("Start notice arrow A", b, Place::At({0, 0}, {95, 170}, {50, 50}),
                                           "\u25B6", 36, engine::TextAnchor::MiddleCenter, kBlue)
                                     ->gameObject();
    policy._startPolicyArrowB =
        Hidden(&ui::Label("Start notice arrow B", b, Place::At({0.5f, 0}, {-170, 70}, {50, 50}), "\u25B6", 36,
                          engine::TextAnchor::MiddleCenter, kBlue)
                    ->gameObject());
    engine::Button* accept =
        ui::TextButton("Accept start notice button", b, Place::At({0.5f, 0}, {0, 70}, {260, 70}), "Accept",
                       Call(&policy, &PrivacyPolicy::OnClickAcceptStartPolicy), kGo);
    policy._acceptStartPolicyButton = accept;
    // Sits on the button's own object, so it covers the button together with its caption.
    policy._acceptStartPolicyButtonCanvasGroup = accept->gameObject().AddComponent<engine::CanvasGroup>();
}

// Builds the full policy screen: a text area in the upper part of the box, with the opt-out and
// the row of buttons below it. As with the notice, the shade is the root, and _UI shows or hides
// everything.
void BuildPolicyScreen(PrivacyPolicy& policy, engine::Transform& canvas) {
    engine::Image* shade = ui::Panel("Privacy policy screen", canvas, Place::Stretch(), {0, 0, 0, 0.7f});
    policy._UI = &shade->gameObject();
    engine::Image* box = ui::Panel("Privacy policy box", shade->transform(),
                                   Place::At({0.5f, 0.5f}, {0, 0}, {940, 620}), kPaper);
    engine::Transform& b = box->transform();
    ui::Label("Privacy policy title", b, Place::At({0.5f, 1}, {0, -42}, {880, 56}), "Privacy", 40,
              engine::TextAnchor::MiddleCenter, kInk);

    engine::GameObject* main = ui::Group("Privacy main text", b, Place::Stretch({0, 0.47f}, {1, 0.9f}));
    policy._mainText = main;
    ui::Label("Privacy main text body", main->transform(), Place::Stretch({0, 0.3f}, {1, 1}, {40, 0}),
              "The game counts which screens you open and how your battles go, and the advert networks "
              "learn which adverts you saw. Nothing else about you is kept. The services' own pages say "
              "what they do with it.",
              23, engine::TextAnchor::MiddleCenter, kInk);
    ui::TextButton("Privacy links button", main->transform(), Place::At({0.5f, 0}, {0, 30}, {400, 50}),
                   "The services' privacy pages", Call(&policy, &PrivacyPolicy::ShowPolicyLinks), kGrey);

    // Takes exactly the same area as the main text, so only one of the two groups may be visible
    // at a time. The text is shown first and its button calls ShowPolicyLinks.
    engine::GameObject* links = Hidden(ui::Group("Privacy links", b, Place::Stretch({0, 0.47f}, {1, 0.9f})));
    policy._policyLinks = links;
    // Keeps each button's name, caption and action in one row, so that they cannot fall out of
    // step.
    const struct {
        const char* name;
        const char* caption;
        void (PrivacyPolicy::*open)();
    } kLinks[] = {
        {"Privacy link engine adverts", "Engine adverts", &PrivacyPolicy::ButtonEngineAdsPrivacyPolicy},
        {"Privacy link video adverts", "Video adverts", &PrivacyPolicy::ButtonVideoAdsPrivacyPolicy},
        {"Privacy link analytics", "Analytics opt-out", &PrivacyPolicy::ButtonAnalyticsPrivacyPolicy},
        {"Privacy link advert service", "Adverts and search", &PrivacyPolicy::ButtonAdServicePrivacyPolicy},
        {"Privacy link first network", "Ad network A", &PrivacyPolicy::ButtonFirstNetworkPrivacyPolicy},
        {"Privacy link second network", "Ad network B", &PrivacyPolicy::ButtonSecondNetworkPrivacyPolicy},
        {"Privacy link Pinfolk", "Pinfolk's policy", &PrivacyPolicy::OnButtonLinks},
    };
    for (size_t i = 0; i < std::size(kLinks); ++i) {
        // Four columns 215 apart, centred on 0: -322.5, -107.5, 107.5 and 322.5, with gaps of 10
        // between buttons 205 wide. The sixth link (i = 5) lands at -107.5 in the second row.
        // There is room for eight; a ninth would get the same place as the fifth.
        const float x = static_cast<float>(i % 4) * 215.0f - 322.5f;
        const float y = i < 4 ? 60.0f : -10.0f;
        // The caption's text is used without a check, so TextButton must go on giving its button a
        // Text child. It is looked up while the links group is already hidden.
        ui::TextButton(kLinks[i].name, links->transform(), Place::At({0.5f, 0.5f}, {x, y}, {205, 56}),
                       kLinks[i].caption, Call(&policy, kLinks[i].open), kBlue)
            ->GetComponentInChildren<engine::Text>(true)
            ->set_fontSize(20);
    }

    engine::Toggle* optOut = CheckBox("Tracking opt-out", b, Place::At({0, 0}, {110, 190}, {48, 48}));
    // Guarded by a Ref in the same way as the notice's check box.
    optOut->onValueChanged.AddListener([ref = engine::Ref<PrivacyPolicy>(&policy)](bool) {
        if (PrivacyPolicy* p = ref.Get()) p->OnToggleTrackingOptOut();
    });
    policy._optOutToggle = optOut;
    ui::Label("Tracking opt-out text", b, Place::At({0, 0}, {160, 190}, {700, 48}, {0, 0.5f}),
              "Do not record how I play, and ask the advert networks not to track me", 24,
              engine::TextAnchor::MiddleLeft, kInk);

    // Shared by the four buttons below, which stand 220 apart and are 200 wide, so the row spans
    // -430 to 430 inside a box that reaches 470 on either side.
    const float y = 70;
    ui::TextButton("Privacy agree button", b, Place::At({0.5f, 0}, {-330, y}, {200, 64}), "Agree",
                   Call(&policy, &PrivacyPolicy::AgreePolicy), kGo);
    ui::TextButton("Privacy withdraw button", b, Place::At({0.5f, 0}, {-110, y}, {200, 64}), "Withdraw",
                   Call(&policy, &PrivacyPolicy::AgreePolicyReset), kGrey);
    ui::TextButton("Opt out and quit button", b, Place::At({0.5f, 0}, {110, y}, {200, 64}), "Opt out, quit",
                   Call(&policy, &PrivacyPolicy::OnButtonOptOutQuit), Color::Hex(0xb03a2e));
    ui::TextButton("Privacy close button", b, Place::At({0.5f, 0}, {330, y}, {200, 64}), "Close",
                   Call(&policy, &PrivacyPolicy::ClosePolicyGUI), kBlue);
}

} // namespace

// Collects the problems of the whole file instead of stopping at the first, so one run shows them
// all. Only text that cannot be parsed ends it early. The result is all or nothing: one error,
// however small, and no data is returned.
std::optional<ServicesData> ParseServicesData(std::string_view text, std::string_view fileName,
                                              std::vector<std::string>& errors) {
    // The caller's list may already hold errors; only those added from here on count as failure.
    // If it comes in with 2 and leaves with 2, the parse succeeded.
    const size_t startErrors = errors.size();
    const std::string prefix = std::string(fileName) + ": ";
    std::optional<toml::table> parsed = ParseDataFile(text, fileName, errors);
    if (!parsed) return std::nullopt;
    const toml::table& root = *parsed;
    ServicesData data;

    // A key that is there but is not a table also gives null here, and is reported as missing.
    if (const toml::table* privacy = root["privacy"].as_table()) {
        FieldReader in(*privacy, prefix + "[privacy]", errors);
        PrivacyPolicy::Links& l = data.links;
        l.engineAds = Address(in, "engine_ads");
        l.videoAds = Address(in, "video_ads");
        l.analytics = Address(in, "analytics");
        l.adService = Address(in, "ad_service");
        l.firstNetwork = Address(in, "first_network");
        l.secondNetwork = Address(in, "second_network");
        l.own = Address(in, "own");
        // Called after the last field is read; read any new field above this line.
        in.ReportUnknown();
    } else {
        errors.push_back(prefix + "[privacy]: missing");
    }
    if (const toml::table* review = root["review"].as_table()) {
        FieldReader in(*review, prefix + "[review]", errors);
        data.storeAddress = Address(in, "store");
        in.ReportUnknown();
    } else {
        errors.push_back(prefix + "[review]: missing");
    }
    // Each app holds its picture and its address together, so the two lists cannot differ in length.
    const toml::array* apps = root["more_apps"].as_array();
    // A missing list and an empty one give the same message. The loop has its own null check,
    // because parsing goes on after this error.
    if (!apps || apps->empty()) errors.push_back(prefix + "[[more_apps]]: expected at least one app");
    if (apps)
        for (size_t i = 0; i < apps->size(); ++i) {
            // Counted from 1 for the reader: the first entry is reported as "[[more_apps]] 1".
            const std::string at = prefix + "[[more_apps]] " + std::to_string(i + 1);
            const toml::table* entry = (*apps)[i].as_table();
            if (!entry) {
                errors.push_back(at + ": expected a table");
                continue;
            }
            FieldReader in(*entry, at, errors);
            ServicesData::App app;
            app.name = in.Text("name");
            app.colour = in.Colour("colour");
            app.address = Address(in, "address");
            in.ReportUnknown();
            // An app with faulty fields is still added; that does no harm, as its errors make the
            // whole result be dropped at the end.
            data.apps.push_back(std::move(app));
        }
    // Catches misspelt sections. A table named "privcy" gives two errors: "[privacy]: missing"
    // above and this one for the stray name.
    for (const auto& [key, node] : root)
        if (key.str() != "privacy" && key.str() != "review" && key.str() != "more_apps")
            errors.push_back(prefix + std::string(key.str()) + ": not a table of this file");
    if (errors.size() > startErrors) return std::nullopt;
    return data;
}

// A failed read or parse is logged and leaves the data of an earlier load as it was. Screens built
// after a failed first load find no apps.
bool LoadServicesData(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = DataDir(dataDir) / "services.toml";
    std::vector<std::string> errors;
    std::optional<ServicesData> data;
    if (const std::optional<std::string> text = ReadDataFile(file, errors))
        data = ParseServicesData(*text, file.filename().string(), errors);
    // Runs before the early return, so problems from both the reading and the parsing are logged.
    LogErrors(errors);
    if (!data) return false;
    TheServices() = std::move(*data);
    // The rating prompt is told the store address apart from the rest, and only after the new data
    // is in place.
    engine::RatePrompt::SetStoreAddress(TheServices().storeAddress);
    return true;
}

// The reference stays valid for the whole run, but a later load changes what it refers to; copy
// out what has to stay the same.
const ServicesData& Services() {
    return TheServices();
}

// One PrivacyPolicy on the canvas serves the banner, the notice and the policy screen. Without the
// notice, its _startPolicy fields keep the values they were constructed with.
PrivacyPolicy* BuildPrivacyScreens(bool withStartNotice, const Place& bannerPlace) {
    engine::GameObject* canvas = ui::ContainedScreenCanvas("Privacy canvas", 500);
    auto* policy = canvas->AddComponent<PrivacyPolicy>();
    // A copy, so a later load does not change the addresses behind these buttons.
    policy->links = Services().links;
    engine::Transform& c = canvas->transform();
    policy->_UIBanner =
        &ui::TextButton("Privacy banner", c, bannerPlace, "Privacy",
                        Call(policy, &PrivacyPolicy::ActivatePolicyGUI), Color{0, 0, 0, 0.55f})
             ->gameObject();
    // The policy screen is drawn over the notice, which opens it.
    if (withStartNotice) BuildStartNotice(*policy, c);
    BuildPolicyScreen(*policy, c);
    return policy;
}

// The panel is picture and button in one: its image goes to MoreAppsButton as _image, and a tap
// anywhere on it calls OnPressMoreApps.
MoreAppsButton* BuildMoreAppsButton(engine::Transform& parent, const Place& place) {
    engine::Image* face = ui::Panel("More apps button", parent, place, Color::White());
    auto* button = face->gameObject().AddComponent<engine::Button>();
    auto* more = face->gameObject().AddComponent<MoreAppsButton>();
    more->_buttonGO = &face->gameObject();
    more->_image = face;
    // One sprite and one address are added per app, so the same index in both lists means the same
    // app. Adding to one without the other would pair a picture with the wrong address.
    for (const ServicesData::App& app : Services().apps) {
        more->_sprites.push_back(AppPicture(app));
        more->_urls.push_back(app.address);
    }
    button->onClick.AddListener(Call(more, &MoreAppsButton::OnPressMoreApps));
    engine::Image* caption =
        ui::Panel("More apps caption", face->transform(), Place::Stretch({0, 0}, {1, 0.3f}), {0, 0, 0, 0.6f});
    // The caption covers the lower 30 percent of the picture and must not take the taps meant for
    // the button.
    caption->set_raycastTarget(false);
    ui::Label("More apps text", caption->transform(), Place::Stretch(), "More games", 16);
    return more;
}

// Each call makes a new object and keeps no pointer to it, so call this once for each integration
// wanted.
void BuildInterstitialAdverts() {
    engine::GameObject::Create("InterstitialIntegration")->AddComponent<InterstitialAdverts>();
}

// Works like BuildInterstitialAdverts: a new parentless object on each call, with the component
// left to act by itself.
void BuildReview() {
    engine::GameObject::Create("Review")->AddComponent<Review>();
}

} // namespace pinfolk
