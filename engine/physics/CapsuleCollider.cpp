/*
 * Turns a radius, a whole height and a local axis into world bounds and a Bullet capsule. Both go
 * through WorldSize, so they agree on the scaled radius and on when the capsule becomes a ball.
 * Setters store the value and mark the shape dirty; they build nothing themselves.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace engine {

CapsuleCollider::CapsuleCollider(const Vector3& center, float radius, float height, int direction,
                                 bool isTrigger)
    : Collider(isTrigger), center_(center), radius_(radius), height_(height), direction_(direction) {
    assert(direction >= 0 && direction <= 2 && "CapsuleCollider direction is 0 (X), 1 (Y) or 2 (Z)");
}

void CapsuleCollider::set_center(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}

void CapsuleCollider::set_radius(float r) {
    assert(r >= 0 && "CapsuleCollider radius must not be negative");
    radius_ = std::max(r, 0.0f);
    MarkShapeDirty();
}

void CapsuleCollider::set_height(float h) {
    assert(h >= 0 && "CapsuleCollider height must not be negative");
    height_ = std::max(h, 0.0f);
    MarkShapeDirty();
}

void CapsuleCollider::set_direction(int axis) {
    assert(axis >= 0 && axis <= 2 && "CapsuleCollider direction is 0 (X), 1 (Y) or 2 (Z)");
    direction_ = std::clamp(axis, 0, 2);
    MarkShapeDirty();
}

void CapsuleCollider::WorldSize(const Vector3& scale, float& radius, float& halfSegment) const {
    Vector3 s = glm::abs(scale);
    int a = std::clamp(direction_, 0, 2);
    // The modulo picks the two axes across: for Y (1) they are 2 and 0.
    float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    radius = radius_ * across;
    // Never below the radius, so halfSegment cannot go negative. Radius 0.5 and height 2 along Y
    // give half 1 and halfSegment 0.5; with X scaled by 3 the radius is 1.5, half rises to 1.5 and
    // halfSegment is 0.
    float half = std::max(height_ * s[a] * 0.5f, radius);
    halfSegment = half - radius;
}

Bounds CapsuleCollider::bounds() const {
    WorldPlacement p = Placement();
    float r, halfSegment;
    WorldSize(p.scale, r, halfSegment);
    Vector3 axis(0, 0, 0);
    axis[std::clamp(direction_, 0, 2)] = 1.0f;
    // Only the segment needs rotating; the round ends reach r in every direction.
    Vector3 along = glm::abs(p.rotation * axis) * halfSegment;
    return {p.center, along + Vector3(r, r, r)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    float r, halfSegment;
    WorldSize(scale, r, halfSegment);
    switch (std::clamp(direction_, 0, 2)) {
    case X:
        // Bullet's height leaves out the round ends, hence the straight part alone.
        return std::make_unique<btCapsuleShapeX>(r, 2.0f * halfSegment);
    case Z:
        return std::make_unique<btCapsuleShapeZ>(r, 2.0f * halfSegment);
    default:
        return std::make_unique<btCapsuleShape>(r, 2.0f * halfSegment);
    }
}

} // namespace engine
