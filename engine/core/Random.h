#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

// The one seeded random stream of the game. Whole numbers exclude the upper bound; fractions include both.
class Random {
  public:
    static void InitState(uint64_t seed);
    static uint64_t seed();
    static int Range(int minInclusive, int maxExclusive); // minInclusive when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();

  private:
    static std::mt19937_64& Engine();
};

} // namespace engine
