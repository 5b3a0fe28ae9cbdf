/*
 * Draws numbers and vectors from one lazily built std::mt19937_64, so the seed and the order of
 * calls fix the results. The vector draws loop over value() until a candidate fits, so the number
 * of engine steps they use varies.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t currentSeed = 12345;
}

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(currentSeed);
    return engine;
}

void Random::InitState(uint64_t seed) {
    currentSeed = seed;
    Engine().seed(seed);
}

uint64_t Random::seed() {
    return currentSeed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Drawn by hand so the sequence is the same with every standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Range(-2, 3) has a span of 5, so an engine value of 13 gives -2 + 13 % 5 = 1.
    return static_cast<int>(minInclusive + static_cast<int64_t>(Engine()() % span));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(Engine()() >> 11) / static_cast<double>((1ull << 53) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float l = glm::length(p);
        // A vector this short gives no dependable direction when divided, so it is drawn again.
        if (l > 1e-4f) return p / l;
    }
}

} // namespace engine
