#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct NavMeshBuildInput;

// Carves its volume out of the navigation mesh, widened by the bake's agent radius. The shape is in the
// object's local space and follows its transform at bake time.
class NavMeshObstacle final : public Behaviour {
  public:
    enum class Shape { Box, Cylinder };

    NavMeshObstacle() = default;
    static NavMeshObstacle* AddBox(GameObject& object, Vector3 size, Vector3 center = {0, 0, 0});
    // An upright cylinder; `center` is the middle of its axis.
    static NavMeshObstacle* AddCylinder(GameObject& object, float radius, float height,
                                        Vector3 center = {0, 0, 0});

    Shape shape() const { return shape_; }
    void SetBox(Vector3 size, Vector3 center = {0, 0, 0});
    void SetCylinder(float radius, float height, Vector3 center = {0, 0, 0});
    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; } // box extents; cylinder: (2 radius, height, 2 radius)

    // Appends this obstacle's carved volume, in world space.
    void Collect(NavMeshBuildInput& input) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    Shape shape_ = Shape::Box;
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

} // namespace engine
