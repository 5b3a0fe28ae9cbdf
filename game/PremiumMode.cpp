/*
 * Gives each battle mode its name as text.
 */
#include "game/PremiumMode.h"

namespace pinfolk {

std::string_view ToString(PremiumMode mode) {
    switch (mode) {
    case PremiumMode::PistolMode:
        return "PistolMode";
    case PremiumMode::RifleMode:
        return "RifleMode";
    case PremiumMode::RPGMode:
        return "RPGMode";
    case PremiumMode::SniperMode:
        return "SniperMode";
    case PremiumMode::MeleeMode:
        return "MeleeMode";
    case PremiumMode::HealingMode:
        return "HealingMode";
    case PremiumMode::GrenadeMode:
        return "GrenadeMode";
    }
    // Reached only by a value cast from outside the enumeration, such as 7. Without a default
    // label, compilers can warn when a new mode is not handled.
    return "Unknown";
}

} // namespace pinfolk
