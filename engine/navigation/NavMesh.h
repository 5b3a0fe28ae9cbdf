#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

struct NavMeshHit {
    Vector3 position{0, 0, 0};
    float distance = 0; // from the sampled point
};

struct NavMeshPath {
    std::vector<Vector3> corners; // from start to end
    bool complete = false;        // false: the end could not be reached and the path stops short
};

// The scene's baked navigation mesh. A scene load bakes it from every NavMeshGround and NavMeshObstacle;
// tools and tests bake explicitly.
class NavMesh {
  public:
    // Bakes now; false (with one logged line when there was ground) when no mesh results.
    static bool Bake();
    static bool IsBaked();
    static void Clear();
    static NavMeshBuildSettings& buildSettings();

    // Nearest point of the mesh within maxDistance (world units) of `source`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
    // Shortest path over the mesh; false when either end is off the mesh.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
};

} // namespace engine
