#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <LinearMath/btVector3.h>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class Rigidbody;

// The Bullet world behind the physics components, and the fixed step: sync moved transforms, simulate,
// write dynamic poses back, then hand out the trigger events gathered in the step.
// Internal to engine/physics; game code uses Physics, the colliders and Rigidbody.
class PhysicsSystem final : public System {
  public:
    // Broadphase groups. Static colliders (and kinematic bodies) never pair with each other.
    static constexpr int kGroupStatic = 1;
    static constexpr int kGroupDynamic = 2;
    static constexpr int kGroupTrigger = 4;
    static constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
    static constexpr int kMaskAll = kGroupStatic | kGroupDynamic | kGroupTrigger;
    // Tags in btCollisionObject::getUserIndex() saying what its user pointer is.
    static constexpr int kTagCollider = 1;
    static constexpr int kTagBody = 2;

    // The one system, installed with the world on first use.
    static PhysicsSystem& Get();
    static bool Installed();

    void FixedStep(float fixedDelta) override;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);

    // Places every collider and body where its transform is now.
    void Sync();
    // Hands Bullet the placements the last fixed step took: the colliders as that step saw them.
    void PlaceTaken();
    // `place`: bring every collider to its transform first (as every public query does).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all, bool place = true);

    btDiscreteDynamicsWorld& world() { return *world_; }

    // The collider a Bullet object (and, for a body, the compound child) stands for; null if none.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

  private:
    PhysicsSystem();
    ~PhysicsSystem() override;

    struct Pair {
        uint64_t a, b; // collider handles, a < b
        bool operator==(const Pair&) const = default;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct TriggerEvent {
        uint64_t a, b;
        bool enter;
    };

    // The fixed step's share of Sync: static placements are taken (on the workers) and handed to Bullet only
    // when the step can meet them, that is when a trigger or a moving body is in the world; returns whether
    // one is.
    bool StepSync();
    void WriteBack();
    void CollectOverlaps();
    void DispatchEvents();
    void Send(HandleId target, HandleId other, bool enter);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vector3 worldGravity_{0, 0, 0};

    std::vector<Collider*> colliders_;
    // Per collider in colliders_ order: TakePlacement could not take it (Sync must run).
    std::vector<uint8_t> needsSync_;
    // Per worker of the step's placement pass: what it met.
    static constexpr uint8_t kSeenTrigger = 1, kSeenPending = 2;
    std::vector<uint8_t> seen_;
    // Some collider holds a placement taken and not yet handed to Bullet.
    bool anyPending_ = false;
    // Per collider while PlaceTaken runs: the broadphase box, and whether it is to be handed over.
    struct Box {
        btVector3 corner[2];
    };
    std::vector<Box> boxes_;
    std::vector<uint8_t> toPlace_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> overlaps_, previous_;
    std::vector<TriggerEvent> events_;
    std::vector<HandleId> receivers_;
};

} // namespace engine
