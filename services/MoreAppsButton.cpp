/*
 * Draws one promoted app when the button starts, shows its picture and opens its address on a tap;
 * a second small component asks for a rating. Start settles selectedIndex and the tap relies on
 * it, so a button that hid itself keeps -1 and opens nothing.
 */
#include "services/MoreAppsButton.h"

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Localization.h"
#include "engine/platform/RatePrompt.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Image.h"
#include "model/Analytics.h"
#include "model/GameModel.h"
#include "services/ServiceRandom.h"

namespace pinfolk {

void MoreAppsButton::Start() {
    // Counted before the checks, so hidden starts count too: starts 1 to 3 hide the button, and
    // the fourth shows it if the level is at least 4.
    _levelLoadCounter += 1;
    Instance = this;
    if (_levelLoadCounter < kFirstShownLoad || GameModel::Level() < kFirstShownLevel) {
        gameObject().SetActive(false);
        return;
    }
    // Without an app to show, or with addresses missing, the button would point nowhere.
    if (_sprites.empty() || _urls.size() < _sprites.size()) {
        engine::Log::Error("MoreAppsButton: " + std::to_string(_sprites.size()) + " pictures and " +
                           std::to_string(_urls.size()) + " addresses; the button is hidden");
        gameObject().SetActive(false);
        return;
    }
    // The check above has ruled out an empty list, and the drawn index is used for both the
    // picture and the address.
    selectedIndex = ServiceRandom::Stream().Range(0, static_cast<int>(_sprites.size()));
    const auto& picture = _sprites[static_cast<size_t>(selectedIndex)];
    if (engine::Image* image = _image.Get()) image->set_sprite(picture);
    engine::Log::Info("MoreAppsButton shows app " + std::to_string(selectedIndex) +
                      (picture ? " " + picture->name : ""));
}

void MoreAppsButton::OnDestroy() {
    // A newer button may have taken over Instance in its Start; its pointer must outlive this one.
    if (Instance == this) Instance = nullptr;
}

void MoreAppsButton::OnPressMoreApps() {
    // Covers -1, and an index past the end if the addresses have changed since the draw.
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= _urls.size()) {
        engine::Log::Error("MoreAppsButton: no app is chosen; nothing is opened");
        return;
    }
    const std::string& address = _urls[static_cast<size_t>(selectedIndex)];
    Analytics::LogEvent(Analytics::Events::OpenUrl(address));
    engine::Browser::Open(address);
}

void MoreAppsButton::SetButtonActive(bool active) {
    if (engine::GameObject* button = _buttonGO.Get()) button->SetActive(active);
}

const engine::MethodTable& MoreAppsButton::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<MoreAppsButton>({
        {"OnPressMoreApps", &MoreAppsButton::OnPressMoreApps},
    });
    return table;
}

void Review::Start() {
    // The name must match the entry in Methods.
    Invoke("AskForReview", 0.01f);
}

void Review::AskForReview() {
    const std::string title = engine::Localization::GetTranslation("REVIEW_HELLO");
    const std::string message = engine::Localization::GetTranslation("REVIEW_TEXT_STORE");
    engine::RatePrompt::Ask({kLaunchesUntilPrompt, kHoursUntilPrompt, kHoursBetweenPrompts}, title, message,
                            false);
}

const engine::MethodTable& Review::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<Review>({
        {"AskForReview", &Review::AskForReview},
    });
    return table;
}

} // namespace pinfolk
