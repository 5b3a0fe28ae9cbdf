/*
 * Builds event texts and sends each event to both the log and the analytics client, whose
 * recording follows the stored consent.
 */
#include "model/Analytics.h"

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/Settings.h"
#include "model/StoredConsent.h"

namespace pinfolk {

void Analytics::Init() {
    if (serviceStarted) return;
    engine::AnalyticsClient::Start(engine::Settings::Get(AccountKeySetting).value_or(""), false);
    // Consent is applied before the first event, so StartedApp is already subject to it.
    ApplyConsent(!StoredConsent::OptedOut());
    LogEvent(Events::StartedApp);
    serviceStarted = true;
}

void Analytics::ApplyConsent(bool consent) {
    engine::AnalyticsClient::SetEventLogging(consent && StoredConsent::StartNoticeAccepted());
}

void Analytics::LogEvent(std::string_view text) {
    engine::Log::Info("LOG EVENT: " + std::string(text));
    engine::AnalyticsClient::LogEvent(text);
}

std::string Analytics::Events::StartLevel(bool easyMode) {
    return easyMode ? "Start Level: Easy Difficulty Mode" : "Start Level: Normal Difficulty Mode";
}

std::string Analytics::Events::LevelBy10(bool addedFeatures, int newLevel) {
    // Integer division drops the last digit and the literal "0" takes its place: 37 gives "30", 40
    // gives "40", and 7 gives "00".
    return std::string("Level_By10 ") + (addedFeatures ? "NEW" : "OLD") + " " +
           std::to_string(newLevel / 10) + "0";
}

std::string Analytics::Events::Completed(std::string_view locationId) {
    return "Completed " + std::string(locationId);
}

std::string Analytics::Events::OpenUrl(std::string_view address) {
    return "OPEN URL " + std::string(address);
}

} // namespace pinfolk
