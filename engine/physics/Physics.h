#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query meets trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal, // as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

struct RaycastHit {
    Vector3 point{0, 0, 0};  // world space
    Vector3 normal{0, 0, 0}; // unit length, facing the ray's origin side
    float distance = 0.0f;   // from the ray's origin along its direction
    Collider* collider = nullptr;
    Transform* transform = nullptr; // the collider's object's transform
    Rigidbody* rigidbody() const;
};

// Queries against every enabled collider in the world, placed where their transforms are now. A layer mask
// has bit n set for layer n (GameObject::layer(), 0..31). A ray that starts inside a collider does not meet
// that collider. Ray lengths are cut at kMaxRayDistance.
class Physics {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxRayDistance = 10000.0f; // world units

    // World units per second squared; read at each fixed step.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Whether queries with QueryTriggerInteraction::UseGlobal meet triggers.
    static inline bool queriesHitTriggers = true;

    // The nearest collider along the ray within maxDistance; false (and hit untouched) when there is none or
    // the direction is zero.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Raycast against the colliders where the last fixed step or query placed them, without placing them
    // again: for the many short rays of one frame (projectiles), which a pass over every collider per ray
    // would swamp. A collider moved since then is met where it was.
    static bool RaycastAsPlaced(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                                float maxDistance, int layerMask = kDefaultRaycastLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray within maxDistance, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Re-places colliders whose transforms moved. Queries and fixed steps do it themselves.
    static void SyncTransforms();
};

// Registers the physics system with the world (once; later calls do nothing). The first collider or body
// enabled installs it too.
void InstallPhysics();

} // namespace engine
