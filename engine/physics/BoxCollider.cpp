/*
 * Works out the box's world bounds and its Bullet shape, both from size_ and the absolute world
 * scale, so a mirrored object still gets positive half-sizes.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace engine {

void BoxCollider::set_center(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}

void BoxCollider::set_size(const Vector3& s) {
    assert(s.x >= 0 && s.y >= 0 && s.z >= 0 && "BoxCollider size must not be negative");
    // Still clamps a negative size where asserts are compiled out.
    size_ = glm::max(s, Vector3(0, 0, 0));
    MarkShapeDirty();
}

Bounds BoxCollider::bounds() const {
    WorldPlacement p = Placement();
    Vector3 half = size_ * glm::abs(p.scale) * 0.5f;
    glm::mat3 r = glm::mat3_cast(p.rotation);
    // Each rotated axis adds its reach along the world axes: half-sizes of 1 turned 45 degrees
    // about Y give extents of about (1.41, 1, 1.41).
    Vector3 extents = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
    return {p.center, extents};
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    Vector3 half = size_ * glm::abs(scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one.
    float thinnest = std::min({half.x, half.y, half.z});
    if (thinnest < 2.0f * box->getMargin()) box->setMargin(thinnest * 0.5f);
    return box;
}

} // namespace engine
