/*
 * Static front to the one navigation system: baking, clearing and settings pass straight through,
 * while point sampling and path finding judge the system's answers before filling the caller's
 * struct. A path is made in two stages on the system's query object, first a chain of polygons and
 * then the corners of the straight line through it.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMeshQuery.h>

#include "engine/core/Math.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

namespace {
constexpr int kMaxPathPolygons = 512;
// Half extents of the search box around each path end: 2 units sideways, 4 up and down.
constexpr float kEndExtents[3] = {2.0f, 4.0f, 2.0f};
} // namespace

bool NavMesh::Bake() {
    return NavigationSystem::Get().Bake();
}
bool NavMesh::IsBaked() {
    return NavigationSystem::Get().baked();
}
void NavMesh::Clear() {
    NavigationSystem::Get().Clear();
}
NavMeshBuildSettings& NavMesh::buildSettings() {
    return NavigationSystem::Get().buildSettings();
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    Vector3 nearest;
    if (maxDistance < 0 || !NavigationSystem::Get().FindNearest(source, Vector3(maxDistance), nearest))
        return false;
    // The search takes maxDistance as box extents, so a box corner can lie too far off: with a
    // limit of 1, an offset of (0.9, 0, 0.9) is 1.27 away and is refused. `hit` is written only on
    // success.
    float d = math::Distance(source, nearest);
    if (d > maxDistance) return false;
    hit.position = nearest;
    hit.distance = d;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    // Cleared first, so each early return leaves an empty, incomplete path instead of the previous
    // one.
    path.corners.clear();
    path.complete = false;
    NavigationSystem& nav = NavigationSystem::Get();
    dtNavMeshQuery* q = nav.query();
    if (!q) return false;
    const dtQueryFilter* filter = &nav.filter();
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    q->findNearestPoly(&from.x, kEndExtents, filter, &startRef, start);
    q->findNearestPoly(&to.x, kEndExtents, filter, &endRef, end);
    if (!startRef || !endRef) return false;
    std::vector<dtPolyRef> polys(kMaxPathPolygons);
    int npolys = 0;
    dtStatus status =
        q->findPath(startRef, endRef, start, end, filter, polys.data(), &npolys, kMaxPathPolygons);
    if (dtStatusFailed(status) || npolys == 0) return false;
    float target[3] = {end[0], end[1], end[2]};
    bool complete = polys[static_cast<size_t>(npolys - 1)] == endRef;
    // An unreachable end gives a chain that stops at another polygon, so the goal is pulled onto
    // that last polygon; the corners must end inside the chain.
    if (!complete) q->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], end, target, nullptr);
    std::vector<float> verts(kMaxPathPolygons * 3);
    int ncorners = 0;
    q->findStraightPath(start, target, polys.data(), npolys, verts.data(), nullptr, nullptr, &ncorners,
                        kMaxPathPolygons);
    for (int i = 0; i < ncorners; ++i)
        path.corners.push_back({verts[size_t(i) * 3], verts[size_t(i) * 3 + 1], verts[size_t(i) * 3 + 2]});
    path.complete = complete;
    return !path.corners.empty();
}

} // namespace engine
