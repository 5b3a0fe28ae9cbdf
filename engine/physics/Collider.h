#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"

class btCollisionShape;
class btCollisionObject;
class btVector3;

namespace engine {

class Rigidbody;
class PhysicsSystem;

// Base of the collider shapes. A collider follows its object's transform, scale included. A solid collider on
// an object with an enabled Rigidbody moves with that body; every other collider is static and is moved only
// by moving its transform (cheaply: its placement is taken when Transform::version() changed, at each fixed
// step and before each query, and handed to Bullet only when a step or query could meet it).
// A trigger takes part in no collision: when it overlaps another collider (trigger or not, with or without a
// Rigidbody on either side) every enabled Behaviour of both objects gets OnTriggerEnter(the other object's
// collider), and OnTriggerExit when the overlap ends. Events are gathered during a fixed step and handed out
// after it, the trigger's own object first. A collider that is disabled, or whose object is being destroyed,
// sends and gets no more events and ends its overlaps silently (no exit); handlers may destroy anything.
// Collider parameters are in the object's local space.
class Collider : public Behaviour {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool trigger);

    // World-space box around the shape where its transform is now.
    virtual Bounds bounds() const = 0;
    // The enabled Rigidbody on this collider's own object, or null: the body this collider moves with.
    Rigidbody* attachedRigidbody() const { return rigidbody_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Collider(bool isTrigger);
    // Geometry changed: the shape is rebuilt before the next step or query.
    void MarkShapeDirty() { shapeDirty_ = true; }
    // Shape centre in the object's local space (before scale).
    virtual Vector3 localCenter() const { return {0, 0, 0}; }

    // Where the collider's centre is in the world now, and the rotation and scale it has there.
    struct WorldPlacement {
        Vector3 center;
        Quaternion rotation;
        Vector3 scale;
    };
    WorldPlacement Placement() const;

  private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    // Shape for a world scale of `scale`; user pointer is set by the caller.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // An endless shape stays static even on an object with a Rigidbody.
    virtual bool Unbounded() const { return false; }

    // Brings the Bullet side up to date with the transform and the parameters; called by the system only.
    void Sync();
    // The cheap part of Sync, which only reads the transform: takes the placement to hand Bullet later.
    // False when Sync itself must run (a new shape, a new binding, a transform with a parent, whose
    // placement may not be read off the main thread).
    bool TakePlacement();
    // Hands Bullet the placement taken, if one waits.
    void PlaceTaken();
    // PlaceTaken in two halves: the first touches only this collider's own Bullet object (the pose, and the
    // box the broadphase will get, into `box`), so colliders may take it on several threads at once; false
    // when the broadphase has nothing to hear. The second, on one thread, hands the box to the broadphase.
    bool PoseTaken(btVector3 box[2]);
    void PlaceBox(const btVector3 box[2]);
    // The common first step of both: the placement taken becomes the Bullet object's pose; false when none
    // waits or the object is not in the world.
    bool SetTakenPose();
    void Deregister();
    void Bind();
    void Unbind();
    void LinkBody(Rigidbody* body);
    void UnlinkBody();

    // Nothing to do for Sync: the cheap test run over every collider before each step and query.
    bool InSync() const { return !shapeDirty_ && !bindDirty_ && transform_->version() == syncedVersion_; }

    const Transform* transform_ = nullptr; // cached at OnEnable: the hot test above reads only this
    bool isTrigger_ = false;
    bool registered_ = false;
    bool shapeDirty_ = true;
    bool bindDirty_ = true;
    bool inBody_ = false;  // a child shape of rigidbody_'s compound
    bool inWorld_ = false; // object_ is in the Bullet world
    int systemIndex_ = -1;
    uint64_t syncedVersion_ = 0; // the transform version of the placement Bullet has or placed_ holds
    bool placePending_ = false;  // placed_ is newer than what Bullet has
    WorldPlacement placed_{};
    Vector3 shapeScale_{0, 0, 0};
    Rigidbody* rigidbody_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
};

} // namespace engine
