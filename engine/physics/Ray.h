#pragma once
#include "engine/core/Math.h"

namespace engine {

// A half-line in world space. The direction is kept at unit length (zero stays zero).
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    static Vector3 Normalized(const Vector3& d) {
        float len = glm::length(d);
        return len > 0.0f ? d / len : Vector3(0, 0, 0);
    }
};

} // namespace engine
