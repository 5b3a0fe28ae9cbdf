#pragma once
#include <cstdint>

namespace pinfolk {

// What the running battle has come to. The battle writes it (a castle falls, an enemy dies); the flow
// reads it to end the mission. Cleared when a battle scene starts.
struct BattleOutcome {
    BattleOutcome() = delete;

    // Enemy units killed in this mission (raised by their death).
    static inline int32_t enemiesKilled = 0;
    static inline bool gameOver = false;
    static inline bool victory = false;
    // The battle scene has run for a second; looks that follow a unit's walk wait for it. Set by the flow.
    static inline bool game1SecPassed = false;

    static void Reset() {
        enemiesKilled = 0;
        gameOver = false;
        victory = false;
        game1SecPassed = false;
    }
};

// The frame rate last measured by the on-screen counter; the battle holds back costly work below a floor.
struct FrameRate {
    FrameRate() = delete;
    // Frames per second, unscaled; 0 until measured.
    static inline float fps = 0.0f;
};

} // namespace pinfolk
