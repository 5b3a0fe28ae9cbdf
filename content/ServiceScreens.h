#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "services/PrivacyPolicy.h"
#include "ui/UiBuilder.h"

namespace pinfolk {

class MoreAppsButton;

// The services' part of the build, from services.toml: the privacy pages, the store page the rating
// prompt opens, and the apps the more-apps button promotes.
struct ServicesData {
    struct App {
        std::string name;
        engine::Color colour;
        std::string address;
    };
    PrivacyPolicy::Links links;
    std::string storeAddress;
    std::vector<App> apps;
};

std::optional<ServicesData> ParseServicesData(std::string_view text, std::string_view fileName,
                                              std::vector<std::string>& errors);
// Reads services.toml of `dataDir` (the game's data when empty); false, with every problem logged, when it
// is broken. Also hands the store address to the rating prompt.
bool LoadServicesData(const std::filesystem::path& dataDir = {});
const ServicesData& Services();

// The privacy screens on a canvas of their own over the scene's: the banner at `bannerPlace`, the policy
// screen with its links and the opt-out switch, and, when asked, the start notice.
PrivacyPolicy* BuildPrivacyScreens(bool withStartNotice, const ui::Place& bannerPlace);
// The more-apps button at `place` in `parent`, with a picture per promoted app.
MoreAppsButton* BuildMoreAppsButton(engine::Transform& parent, const ui::Place& place);
// The interstitial adverts' component.
void BuildInterstitialAdverts();
// The rating request.
void BuildReview();

} // namespace pinfolk
