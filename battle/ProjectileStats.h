#pragma once
#include <cstdint>

namespace pinfolk {

// Shots of one battle, for the battle runner's report; reset when a battle is set up.
struct ProjectileStats {
    static inline int64_t arrows = 0;
    static inline int64_t energyBalls = 0;
    static inline int64_t rockets = 0;

    static void Reset() { arrows = energyBalls = rockets = 0; }
};

} // namespace pinfolk
