#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A ball around `center`. Under a non-uniform scale it keeps its round shape with the largest scale factor.
class SphereCollider final : public Collider {
  public:
    explicit SphereCollider(const Vector3& center = {0, 0, 0}, float radius = 0.5f, bool isTrigger = false)
        : Collider(isTrigger), center_(center), radius_(radius) {}

    Vector3 center() const { return center_; }
    void set_center(const Vector3& c);
    float radius() const { return radius_; } // world units before scale, >= 0
    void set_radius(float r);

    Bounds bounds() const override;

  protected:
    Vector3 localCenter() const override { return center_; }

  private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    float WorldRadius(const Vector3& scale) const;
    Vector3 center_;
    float radius_;
};

} // namespace engine
