#pragma once
#include <string_view>

namespace pinfolk {

// The player's privacy choices in the key-value store (integers, 0 when absent), written by the privacy
// screens and read by every service that records anything.
struct StoredConsent {
    StoredConsent() = delete;

    // 1: the start notice was accepted.
    static constexpr std::string_view AgreedStartPolicy = "AGREED_START_POLICY";
    // 1: the policy was agreed on the policy screen.
    static constexpr std::string_view AgreedPolicy = "AGREED_POLICY";
    // 1: the player opted out of tracking.
    static constexpr std::string_view OptOutToggle = "OPT_OUT_TOGGLE";

    static bool StartNoticeAccepted();
    static bool OptedOut();
};

} // namespace pinfolk
