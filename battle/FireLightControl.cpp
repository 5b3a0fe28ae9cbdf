/*
 * Drives a light's intensity from smooth noise. Start draws a seed that fixes one coordinate, and
 * Update moves along the other with time, so each fire reads its own line through the same noise
 * field.
 */
#include "battle/FireLightControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace pinfolk {
namespace {

// Works on unsigned values, where overflow wraps; negative cell coordinates are therefore fine,
// and the same cell yields the same hash each time.
uint32_t Hash(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// The low three hash bits pick one of eight directions; the result is its dot product with the
// offset from the grid corner.
float Gradient(int32_t ix, int32_t iy, float dx, float dy) {
    switch (Hash(ix, iy) & 7u) {
    case 0:
        return dx + dy;
    case 1:
        return dx - dy;
    case 2:
        return -dx + dy;
    case 3:
        return -dx - dy;
    case 4:
        return dx;
    case 5:
        return -dx;
    case 6:
        return dy;
    default:
        return -dy;
    }
}

// Has zero slope at 0 and 1, so neighbouring cells join without a visible kink; Fade(0.5) is 0.5.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

} // namespace

float FireLightControl::PerlinNoise(float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const float a =
        Gradient(ix, iy, dx, dy) + (Gradient(ix + 1, iy, dx - 1, dy) - Gradient(ix, iy, dx, dy)) * u;
    const float b = Gradient(ix, iy + 1, dx, dy - 1) +
                    (Gradient(ix + 1, iy + 1, dx - 1, dy - 1) - Gradient(ix, iy + 1, dx, dy - 1)) * u;
    // The sum lies within [-1, 1]; shifted into [0, 1].
    return std::clamp((a + (b - a) * v) * 0.5f + 0.5f, 0.0f, 1.0f);
}

void FireLightControl::Start() {
    light_ = GetComponent<engine::Light>();
    noiseSeed = engine::Random::Range(0.0f, 65000.0f);
}

void FireLightControl::Update() {
    if (!light_) return;
    const float n = PerlinNoise(noiseSeed, engine::Time::time());
    // With the default range, noise of 0.5 gives 2.0.
    light_->intensity = minIntensity + (maxIntensity - minIntensity) * n;
}

} // namespace pinfolk
