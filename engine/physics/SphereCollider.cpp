/*
 * Derives a ball's bounds and its Bullet shape from the same scaled radius, so the two agree, and
 * marks the shape dirty whenever the centre or radius is set.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace engine {

void SphereCollider::set_center(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}

void SphereCollider::set_radius(float r) {
    assert(r >= 0 && "SphereCollider radius must not be negative");
    radius_ = std::max(r, 0.0f);
    MarkShapeDirty();
}

// Absolute values make mirrored scales work: radius 0.5 under (-3, 1, 2) gives 0.5 * 3 = 1.5.
float SphereCollider::WorldRadius(const Vector3& scale) const {
    Vector3 s = glm::abs(scale);
    return radius_ * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    WorldPlacement p = Placement();
    float r = WorldRadius(p.scale);
    return {p.center, Vector3(r, r, r)};
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(WorldRadius(scale));
}

} // namespace engine
