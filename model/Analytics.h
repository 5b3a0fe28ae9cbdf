#pragma once
#include <string>
#include <string_view>

namespace pinfolk {

// The game's usage reports: each event is one application log line and one event of the analytics client.
class Analytics {
  public:
    Analytics() = delete;

    // Starts the analytics service on the first call of the process, with the stored consent (ApplyConsent);
    // later calls do nothing.
    static void Init();
    // Always one log line; recorded by the service only while it has consent (events before Init too).
    static void LogEvent(std::string_view text);
    // The service records events only with the player's consent and once the start notice was accepted.
    static void ApplyConsent(bool consent);
    static bool ServiceStarted() { return serviceStarted; }

    // The setting (environment variable or settings file entry) that holds the analytics account key.
    static constexpr const char* AccountKeySetting = "PINFOLK_ANALYTICS_KEY";

    // Every event text the game reports.
    struct Events {
        static constexpr std::string_view StartedApp = "Started App";
        static constexpr std::string_view FirstLaunch = "First Launch!";
        static constexpr std::string_view LoadedMapScreen = "Loaded Map Screen";
        static constexpr std::string_view OnClickAcceptStartPolicy = "OnClickAcceptStartPolicy";
        static constexpr std::string_view ActivatePolicyGUI = "ActivatePolicyGUI";
        static constexpr std::string_view OnButtonOptOutQuit = "OnButtonOptOutQuit";
        // "Start Level: Easy Difficulty Mode" or "Start Level: Normal Difficulty Mode".
        static std::string StartLevel(bool easyMode);
        // "Level_By10 NEW 30" for the new level 37 with the added-features flag; "OLD" without it.
        static std::string LevelBy10(bool addedFeatures, int newLevel);
        static std::string Completed(std::string_view locationId);
        static std::string OpenUrl(std::string_view address);
    };

  private:
    static inline bool serviceStarted = false;
};

} // namespace pinfolk
