#pragma once
#include <cstdint>

namespace engine {

// The clock of the frame loop. Scaled values stop while timeScale is 0; unscaled ones never do.
class Time {
  public:
    static float deltaTime() { return delta_; } // seconds, scaled
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float time() { return time_; } // scaled seconds since the first frame
    static float unscaledTime() { return unscaledTime_; }
    static float timeSinceLevelLoad() { return time_ - levelLoadTime_; }
    static float realtimeSinceStartup() { return unscaledTime_; }
    static float fixedDeltaTime() { return fixedDelta_; } // 0.02 s
    static float timeScale() { return timeScale_; }
    static void set_timeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static uint64_t frameCount() { return frameCount_; }

  private:
    friend class World;
    static inline float delta_ = 0.0f, unscaledDelta_ = 0.0f, time_ = 0.0f, unscaledTime_ = 0.0f;
    static inline float levelLoadTime_ = 0.0f, fixedDelta_ = 0.02f, timeScale_ = 1.0f;
    static inline uint64_t frameCount_ = 0;
};

} // namespace engine
