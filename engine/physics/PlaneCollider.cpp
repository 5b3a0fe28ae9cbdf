/*
 * Gives an endless ground plane its Bullet shape and its world bounds.
 */
#include "engine/physics/PlaneCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"

namespace engine {

Bounds PlaneCollider::bounds() const {
    WorldPlacement p = Placement();
    Vector3 normal = p.rotation * Vector3(0, 1, 0);
    Vector3 extents;
    // A level plane, normal (0, 1, 0), gets extents (infinite, 0, infinite); one tilted by 45
    // degrees is infinite on at least two axes.
    for (int i = 0; i < 3; ++i)
        extents[i] = std::fabs(normal[i]) > 0.9999f ? 0.0f : Physics::kInfinity;
    return {p.center, extents};
}

std::unique_ptr<btCollisionShape> PlaneCollider::BuildShape(const Vector3&) const {
    return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
}

} // namespace engine
