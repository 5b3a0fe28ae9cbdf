/*
 * Turns one component's local shape into world-space bake geometry. The setters store the shape
 * and mark the mesh dirty but bake nothing; a later bake calls Collect, which applies the
 * transform as it stands then. Enabling and disabling the component adds it to and takes it from
 * the list a bake walks.
 */
#include "engine/navigation/NavMeshGround.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

NavMeshGround* NavMeshGround::AddPlane(GameObject& object, Vector2 size, Vector3 center) {
    auto* g = object.AddComponent<NavMeshGround>();
    g->SetPlane(size, center);
    return g;
}

NavMeshGround* NavMeshGround::AddBox(GameObject& object, Vector3 size, Vector3 center) {
    auto* g = object.AddComponent<NavMeshGround>();
    g->SetBox(size, center);
    return g;
}

void NavMeshGround::SetPlane(Vector2 size, Vector3 center) {
    shape_ = Shape::Plane;
    size_ = {size.x, 0, size.y};
    center_ = center;
    NavigationSystem::Get().MarkDirty();
}

void NavMeshGround::SetBox(Vector3 size, Vector3 center) {
    shape_ = Shape::Box;
    size_ = size;
    center_ = center;
    NavigationSystem::Get().MarkDirty();
}

void NavMeshGround::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    shape_ = Shape::Triangles;
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    NavigationSystem::Get().MarkDirty();
}

void NavMeshGround::Collect(NavMeshBuildInput& input) const {
    const Transform& t = transform();
    if (shape_ == Shape::Triangles) {
        size_t n = vertices_.size();
        // The bound i + 2 drops an incomplete last triple: 7 indices give two triangles. A bad
        // index costs its own triangle and the rest still go in.
        for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
            int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
            if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
            input.AddTriangle(t.TransformPoint(vertices_[size_t(a)]), t.TransformPoint(vertices_[size_t(b)]),
                              t.TransformPoint(vertices_[size_t(c)]));
        }
        return;
    }
    // A box of height 2 centred at y 1 has its walkable top at local y 2; a plane lies at the
    // centre itself.
    float y = center_.y + (shape_ == Shape::Box ? size_.y * 0.5f : 0.0f);
    float hx = size_.x * 0.5f, hz = size_.z * 0.5f;
    // The corners run around the outline rather than zigzag, since a level quad becomes a flat
    // whose outline must be in order.
    input.AddQuad(t.TransformPoint({center_.x - hx, y, center_.z - hz}),
                  t.TransformPoint({center_.x - hx, y, center_.z + hz}),
                  t.TransformPoint({center_.x + hx, y, center_.z + hz}),
                  t.TransformPoint({center_.x + hx, y, center_.z - hz}));
}

void NavMeshGround::OnEnable() {
    // Comes first so that the system is part of the world before it holds a ground; repeated calls
    // do nothing.
    InstallNavigation();
    NavigationSystem::Get().AddGround(*this);
}

void NavMeshGround::OnDisable() {
    NavigationSystem::Get().RemoveGround(*this);
}

} // namespace engine
