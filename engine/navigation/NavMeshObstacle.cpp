/*
 * Turns a box or cylinder in local space into a volume the bake carves out. Setters store the
 * shape and mark the mesh dirty, and the next bake calls Collect with the transform of that
 * moment. A box may be rotated freely: its eight world corners are reduced to a convex outline
 * seen from above plus a height range.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero on a line. (0,0),
// (1,0), (1,1) gives 1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull of the points seen from above (monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(),
              [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> h(p.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // Popping on zero as well drops duplicates and points along an edge, so an upright box's
        // eight corners come out as four.
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The upper chain runs back from the second-last point; `lower` keeps its pops from eating
    // into the finished lower chain.
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The upper chain ends on the point the lower one began with, so that repeat is cut off.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

} // namespace

NavMeshObstacle* NavMeshObstacle::AddBox(GameObject& object, Vector3 size, Vector3 center) {
    auto* o = object.AddComponent<NavMeshObstacle>();
    o->SetBox(size, center);
    return o;
}

NavMeshObstacle* NavMeshObstacle::AddCylinder(GameObject& object, float radius, float height,
                                              Vector3 center) {
    auto* o = object.AddComponent<NavMeshObstacle>();
    o->SetCylinder(radius, height, center);
    return o;
}

void NavMeshObstacle::SetBox(Vector3 size, Vector3 center) {
    shape_ = Shape::Box;
    size_ = size;
    center_ = center;
    NavigationSystem::Get().MarkDirty();
}

void NavMeshObstacle::SetCylinder(float radius, float height, Vector3 center) {
    shape_ = Shape::Cylinder;
    size_ = {radius * 2, height, radius * 2};
    center_ = center;
    NavigationSystem::Get().MarkDirty();
}

void NavMeshObstacle::Collect(NavMeshBuildInput& input) const {
    const Transform& t = transform();
    if (shape_ == Shape::Cylinder) {
        Vector3 s = t.lossyScale();
        NavMeshBuildInput::Cylinder c;
        // The base is found in local space and then transformed, but the cylinder itself stays
        // upright. Its radius takes the larger horizontal scale: radius 1 under scale (2, 1, 3)
        // becomes 3.
        c.base = t.TransformPoint(center_ - Vector3(0, size_.y * 0.5f, 0));
        c.radius = size_.x * 0.5f * std::max(std::fabs(s.x), std::fabs(s.z));
        c.height = size_.y * std::fabs(s.y);
        input.cylinders.push_back(c);
        return;
    }
    std::vector<Vector2> points;
    NavMeshBuildInput::ConvexVolume v;
    v.minY = INFINITY;
    v.maxY = -INFINITY;
    Vector3 h = size_ * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 is +x, -y, +z.
        Vector3 local = center_ + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        Vector3 w = t.TransformPoint(local);
        points.push_back({w.x, w.z});
        v.minY = std::min(v.minY, w.y);
        v.maxY = std::max(v.maxY, w.y);
    }
    for (const Vector2& p : Hull(std::move(points)))
        v.footprint.insert(v.footprint.end(), {p.x, 0.0f, p.y});
    // Nine floats are three corners. A box that looks like a line or point from above has fewer
    // and carves nothing.
    if (v.footprint.size() >= 9) input.volumes.push_back(std::move(v));
}

void NavMeshObstacle::OnEnable() {
    InstallNavigation();
    NavigationSystem::Get().AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    NavigationSystem::Get().RemoveObstacle(*this);
}

} // namespace engine
