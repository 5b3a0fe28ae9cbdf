#pragma once
#include <cstdint>
#include <string_view>

namespace pinfolk {

// The hands-on modes of the battle; also the argument of the premium-mode buttons.
enum class PremiumMode : int32_t {
    PistolMode = 0,
    RifleMode = 1,
    RPGMode = 2,
    SniperMode = 3,
    MeleeMode = 4,
    HealingMode = 5,
    GrenadeMode = 6,
};

// "SniperMode", "RPGMode", ...; "Unknown" outside the enumeration.
std::string_view ToString(PremiumMode mode);

} // namespace pinfolk
