#pragma once

namespace engine {

// The engine's own usage statistics, which collect nothing here: only their switch that limits user
// tracking, recorded in ServiceRecord each time it is set.
class EngineAnalytics {
  public:
    EngineAnalytics() = delete;

    static void SetLimitUserTracking(bool limit);
    static bool LimitUserTracking();
};

} // namespace engine
