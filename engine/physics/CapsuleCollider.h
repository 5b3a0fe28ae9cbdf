#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with round ends around `center`, lying along one local axis. `height` is the whole length, ends
// included; a height below twice the radius gives a ball. The radius scales with the larger scale factor
// across the axis, the height with the factor along it.
class CapsuleCollider final : public Collider {
  public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    explicit CapsuleCollider(const Vector3& center = {0, 0, 0}, float radius = 0.5f, float height = 2.0f,
                             int direction = Y, bool isTrigger = false);

    Vector3 center() const { return center_; }
    void set_center(const Vector3& c);
    float radius() const { return radius_; } // world units before scale, >= 0
    void set_radius(float r);
    float height() const { return height_; } // world units before scale, >= 0
    void set_height(float h);
    int direction() const { return direction_; } // 0 = X, 1 = Y, 2 = Z
    void set_direction(int axis);

    Bounds bounds() const override;

  protected:
    Vector3 localCenter() const override { return center_; }

  private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    // Radius and half the length of the straight part, in world units.
    void WorldSize(const Vector3& scale, float& radius, float& halfSegment) const;
    Vector3 center_;
    float radius_;
    float height_;
    int direction_;
};

} // namespace engine
