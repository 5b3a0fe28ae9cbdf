/*
 * Decides from stored counts and times whether to ask for a rating, and acts on the button
 * pressed. Ask records the launch, goes through its conditions and shows the alert; Answer runs
 * later, when a button is pressed, and writes what the next Ask will read. The store address,
 * clock and launch flag last only for the process.
 */
#include "engine/platform/RatePrompt.h"

#include <charconv>
#include <chrono>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/NativeAlert.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine {
namespace {

struct State {
    std::string storeAddress;
    std::function<int64_t()> clock;
    bool launchCounted = false;
};

State& TheState() {
    static State state;
    return state;
}

int64_t Now() {
    const State& s = TheState();
    if (s.clock) return s.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A stored time that is not a number reads as none (and is written again).
std::optional<int64_t> StoredTime(const char* key) {
    const std::string text = PlayerPrefs::GetString(key);
    int64_t value = 0;
    // from_chars stops at the first character that is no digit, so the end is compared too: "12x"
    // is refused instead of read as 12. A number too large for 64 bits gives an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void StoreTime(const char* key, int64_t seconds) {
    PlayerPrefs::SetString(key, std::to_string(seconds));
}

void Answer(const std::string& caption) {
    Log::Info("RATE PROMPT answer " + caption);
    if (caption == RatePrompt::LaterButton) {
        // Counts the wait from the press, replacing the time Ask stored when the prompt appeared.
        StoreTime(RatePrompt::LastPromptKey, Now());
        return;
    }
    // Set for both other buttons and before the browser is tried, so a store page that fails to
    // open does not bring the prompt back.
    PlayerPrefs::SetInt(RatePrompt::DoneKey, 1);
    if (caption == RatePrompt::RateButton && !TheState().storeAddress.empty())
        Browser::Open(TheState().storeAddress);
}

} // namespace

bool RatePrompt::Ask(const Rules& rules, std::string_view title, std::string_view message,
                     bool alternativeStore) {
    State& s = TheState();
    const int64_t now = Now();
    // Counting comes before every condition, so an Ask that shows nothing still counts the launch.
    if (!s.launchCounted) {
        s.launchCounted = true;
        PlayerPrefs::SetInt(LaunchesKey, PlayerPrefs::GetInt(LaunchesKey, 0) + 1);
        if (!StoredTime(FirstLaunchKey)) StoreTime(FirstLaunchKey, now);
    }
    if (PlayerPrefs::GetInt(DoneKey, 0) == 1) return false;
    if (PlayerPrefs::GetInt(LaunchesKey, 0) < rules.launchesUntilPrompt) return false;
    const int64_t first = StoredTime(FirstLaunchKey).value_or(now);
    // Widened to 64 bits before multiplying, so large hour counts cannot overflow int. With one
    // hour set and a first launch at 1000, the prompt can appear from 4600 on.
    if (now - first < int64_t{rules.hoursUntilPrompt} * 3600) return false;
    if (const auto last = StoredTime(LastPromptKey);
        last && now - *last < int64_t{rules.hoursBetweenPrompts} * 3600)
        return false;
    // The back key (the first button) puts the prompt off.
    if (!NativeAlert::ShowChoice(title, message, {LaterButton, NeverButton, RateButton}, Answer))
        return false;
    // Stored only once the prompt is up, so a refused alert costs no waiting time.
    StoreTime(LastPromptKey, now);
    return true;
}

void RatePrompt::SetStoreAddress(std::string address) {
    TheState().storeAddress = std::move(address);
}

void RatePrompt::SetClock(std::function<int64_t()> clock) {
    TheState().clock = std::move(clock);
}

void RatePrompt::ResetLaunch() {
    TheState().launchCounted = false;
}

} // namespace engine
