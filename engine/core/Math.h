/*
 * Supplies the engine's vector, quaternion and matrix names as GLM aliases, a float colour type,
 * and inline helpers for blending, stepping and distance. The Lerp overloads clamp t, so they do
 * not run past either end. The GLM macro stands before the GLM includes because GLM reads its
 * settings while it is being included. Rotations are only declared here, since their bodies need
 * more than a line or two.
 */
#pragma once
#include <algorithm>
#include <cmath>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

// World axes: +X right, +Y up, +Z forward (left-handed); Euler angles in degrees, applied Z, then X, then Y.
namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Defaults to opaque white. Channels are not clamped on construction, and equality compares the
// floats exactly.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    // Black with zero alpha, so blending from White darkens as well as fades: halfway is 0.5 in
    // all four channels.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
        // 0xFF8000 gives 1, 128/255 (about 0.502) and 0. Bits above the low 24 are masked off, so
        // alpha comes only from the parameter.
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Equal ends give 0 instead of a division by zero. A reversed range works too: a = 10, b = 0, v =
// 2.5 gives 0.75.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Lands exactly on the target rather than overshooting: from 3 towards 10 by 5 gives 8, then 10. A
// negative maxDelta moves away from it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDelta is negative: the first test then fails, and d / len
    // would divide by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
// Skips the square root; compare it with a squared radius, so a range of 5 is tested against 25.
inline float SqrDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return glm::dot(d, d);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);

Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Vector3 EulerAngles(const Quaternion& q); // degrees, each in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it can be;
// identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b); // degrees
float Angle(const Vector3& a, const Vector3& b);       // degrees

inline Vector3 Forward() {
    return {0, 0, 1};
}
inline Vector3 Up() {
    return {0, 1, 0};
}
// Equals cross(Up(), Forward()), the operand order LookRotation relies on for its right axis.
inline Vector3 Right() {
    return {1, 0, 0};
}

} // namespace math
} // namespace engine
