#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box around `center`, `size` long along the object's local axes.
class BoxCollider final : public Collider {
  public:
    explicit BoxCollider(const Vector3& center = {0, 0, 0}, const Vector3& size = {1, 1, 1},
                         bool isTrigger = false)
        : Collider(isTrigger), center_(center), size_(size) {}

    Vector3 center() const { return center_; }
    void set_center(const Vector3& c);
    Vector3 size() const { return size_; } // world units before scale, each >= 0
    void set_size(const Vector3& s);

    Bounds bounds() const override;

  protected:
    Vector3 localCenter() const override { return center_; }

  private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 center_;
    Vector3 size_;
};

} // namespace engine
