#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An endless flat ground through the object's position, facing the object's up axis. Everything below it
// counts as inside: bodies are pushed out upwards. Its bounds are infinite along the plane.
class PlaneCollider final : public Collider {
  public:
    explicit PlaneCollider(bool isTrigger = false) : Collider(isTrigger) {}

    Bounds bounds() const override;

  private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    bool Unbounded() const override { return true; }
};

} // namespace engine
