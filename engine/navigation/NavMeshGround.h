#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct NavMeshBuildInput;

// Marks its object as walkable ground for the navigation mesh. The shape is in the object's local space
// and follows its transform at bake time: a flat plane, the top face of a box, or explicit triangles.
class NavMeshGround final : public Behaviour {
  public:
    enum class Shape { Plane, Box, Triangles };

    NavMeshGround() = default;
    // A plane of size.x by size.y (along local x and z) through `center`.
    static NavMeshGround* AddPlane(GameObject& object, Vector2 size, Vector3 center = {0, 0, 0});
    // A box whose top face is walkable.
    static NavMeshGround* AddBox(GameObject& object, Vector3 size, Vector3 center = {0, 0, 0});

    Shape shape() const { return shape_; }
    void SetPlane(Vector2 size, Vector3 center = {0, 0, 0});
    void SetBox(Vector3 size, Vector3 center = {0, 0, 0});
    // The walkable surface only, not a closed solid: three indices per triangle into `vertices`, either
    // winding (each triangle is taken as facing up); triangles with an index out of range are skipped.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);

    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }

    // Appends this ground's triangles, in world space.
    void Collect(NavMeshBuildInput& input) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    Shape shape_ = Shape::Plane;
    Vector3 center_{0, 0, 0};
    Vector3 size_{10, 0, 10};
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
