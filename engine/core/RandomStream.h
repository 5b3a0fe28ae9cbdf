#pragma once
#include <cstdint>
#include <random>

namespace engine {

// A random stream of its own, beside the game's seeded one (Random): draws from it never move that one.
// The same conventions: whole numbers exclude the upper bound, fractions include both.
class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 1) : engine_(seed) {}

    void Seed(uint64_t seed) { engine_.seed(seed); }
    // minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(engine_() % span));
    }
    // [0, 1]
    float value() {
        return static_cast<float>(static_cast<double>(engine_() >> 11) /
                                  static_cast<double>((1ull << 53) - 1));
    }
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * value();
    }

  private:
    std::mt19937_64 engine_;
};

} // namespace engine
