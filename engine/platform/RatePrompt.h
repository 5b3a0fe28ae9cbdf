#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Stand-in for the rate-the-app prompt of the device's dialog library, shown on NativeAlert. It counts
// the application's launches (the first request of a process counts one) and the hours since the first
// one, in the key-value store under its own keys, and shows the prompt once enough of both have passed
// and enough hours since it was last put off. "Rate now" opens the store address through Browser;
// "Rate now" and "No, thanks" end the asking for good; "Later" (and the back key) put it off.
class RatePrompt {
  public:
    struct Rules {
        int launchesUntilPrompt = 2;
        int hoursUntilPrompt = 1;
        int hoursBetweenPrompts = 1;
    };

    RatePrompt() = delete;

    // True when the prompt is shown now. The alternative-store flag is the real library's; there is one
    // store here.
    static bool Ask(const Rules& rules, std::string_view title, std::string_view message,
                    bool alternativeStore);

    // The game's store page, opened by "Rate now"; none is opened while it is empty or refused.
    static void SetStoreAddress(std::string address);
    // Seconds since 1970 UTC; the system clock unless a test sets another (empty goes back to it).
    static void SetClock(std::function<int64_t()> clock);
    // The next Ask counts a launch again (as a new process would).
    static void ResetLaunch();

    static constexpr const char* RateButton = "Rate now";
    static constexpr const char* LaterButton = "Later";
    static constexpr const char* NeverButton = "No, thanks";

    // Stored keys: launches (int), first launch and last put-off (seconds, as text), done (1 = never again).
    static constexpr const char* LaunchesKey = "RATE_PROMPT_LAUNCHES";
    static constexpr const char* FirstLaunchKey = "RATE_PROMPT_FIRST_LAUNCH";
    static constexpr const char* LastPromptKey = "RATE_PROMPT_LAST_PROMPT";
    static constexpr const char* DoneKey = "RATE_PROMPT_DONE";
};

} // namespace engine
