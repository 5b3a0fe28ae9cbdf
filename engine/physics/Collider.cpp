/*
 * Keeps one collider's Bullet side in step with its transform, either as a child shape of a
 * Rigidbody or as an object of its own in the world. Setters and linking only raise dirty flags;
 * Sync later rebuilds the shape, binds again or just moves the object, whichever is the least that
 * will do. For plain moves TakePlacement stores the pose first, and PlaceTaken, or PoseTaken
 * followed by PlaceBox, hands it to Bullet.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Scales that differ only by rounding (a turning child of a scaled parent) must not rebuild the shape.
bool SameScale(const Vector3& a, const Vector3& b) {
    Vector3 d = glm::abs(a - b);
    // The tolerance grows with the scale but not below 1e-5: a scale of 100 allows a difference of
    // 0.001.
    float tolerance = 1e-5f * std::max({1.0f, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

} // namespace

Collider::Collider(bool isTrigger) : isTrigger_(isTrigger) {}

Collider::~Collider() {
    // Must run while shape_ and object_ still exist, since the world or a body may point to them.
    Deregister();
}

void Collider::set_isTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    bindDirty_ = true;
}

Collider::WorldPlacement Collider::Placement() const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    Quaternion rotation = t.rotation();
    // The local centre is scaled before it is rotated: (1, 0, 0) at scale 2, turned 90 degrees
    // about Z, lands at (0, 2, 0) from the position.
    return {t.position() + rotation * (localCenter() * scale), rotation, scale};
}

void Collider::OnEnable() {
    if (registered_) return;
    PhysicsSystem::Get().Register(*this);
    transform_ = &transform();
    registered_ = true;
    bindDirty_ = true;
    // A body that is not registered is passed over; with rigidbody_ left null, Bind makes the
    // collider static.
    for (const auto& c : gameObject().components())
        if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->registered_) {
            LinkBody(body);
            break;
        }
}

void Collider::OnDisable() {
    Deregister();
}

void Collider::Deregister() {
    if (!registered_) return;
    // Before UnlinkBody, which clears the rigidbody_ that Unbind needs to detach a child shape.
    Unbind();
    UnlinkBody();
    PhysicsSystem::Get().Unregister(*this);
    registered_ = false;
}

void Collider::LinkBody(Rigidbody* body) {
    UnlinkBody();
    rigidbody_ = body;
    body->linked_.push_back(this);
    bindDirty_ = true;
}

void Collider::UnlinkBody() {
    if (!rigidbody_) return;
    std::erase(rigidbody_->linked_, this);
    rigidbody_ = nullptr;
}

bool Collider::TakePlacement() {
    if (shapeDirty_ || bindDirty_) return false;
    const uint64_t version = transform_->version();
    if (version == syncedVersion_) return true;
    if (transform_->parent()) return false;
    const WorldPlacement p = Placement();
    // A changed scale needs a new shape, which only Sync builds.
    if (!SameScale(p.scale, shapeScale_)) return false;
    placed_ = p;
    placePending_ = true;
    // Makes InSync true although Bullet has not heard of the move yet; placePending_ remembers
    // that it is still owed.
    syncedVersion_ = version;
    return true;
}

bool Collider::SetTakenPose() {
    if (!placePending_) return false;
    // Cleared even when the object is not in the world: a child shape of a body has no pose of its
    // own to set here.
    placePending_ = false;
    if (!inWorld_) return false;
    object_->setWorldTransform(bullet::ToBt(placed_.rotation, placed_.center));
    return true;
}

void Collider::PlaceTaken() {
    if (SetTakenPose()) PhysicsSystem::Get().world().updateSingleAabb(object_.get());
}

bool Collider::PoseTaken(btVector3 box[2]) {
    if (!SetTakenPose()) return false;
    // As the world's own update of one box: the shape's box widened by the contact threshold.
    shape_->getAabb(object_->getWorldTransform(), box[0], box[1]);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    box[0] -= threshold;
    box[1] += threshold;
    return true;
}

void Collider::PlaceBox(const btVector3 box[2]) {
    btCollisionWorld& world = PhysicsSystem::Get().world();
    world.getBroadphase()->setAabb(object_->getBroadphaseHandle(), box[0], box[1], world.getDispatcher());
}

void Collider::Sync() {
    if (InSync()) {
        PlaceTaken();
        return;
    }
    // The placement is read afresh below, so an older one still waiting must not be applied later.
    placePending_ = false;
    uint64_t version = transform_->version();
    WorldPlacement p = Placement();
    if (shapeDirty_ || !SameScale(p.scale, shapeScale_)) {
        // Comes before the old shape is replaced and so destroyed, as the world or the body still
        // uses it.
        Unbind();
        shape_ = BuildShape(p.scale);
        shape_->setUserPointer(this);
        shapeScale_ = p.scale;
        shapeDirty_ = false;
        // The new shape has to be handed over by Bind, even if nothing else about the binding
        // changed.
        bindDirty_ = true;
    }
    if (bindDirty_) {
        Unbind();
        Bind();
        bindDirty_ = false;
    } else if (inWorld_) {
        object_->setWorldTransform(bullet::ToBt(p.rotation, p.center));
        PhysicsSystem::Get().world().updateSingleAabb(object_.get());
    }
    syncedVersion_ = version;
}

void Collider::Bind() {
    // Triggers and endless shapes get their own world object even when a Rigidbody is linked.
    if (!isTrigger_ && rigidbody_ && !Unbounded()) {
        rigidbody_->AttachChild(*this);
        inBody_ = true;
        return;
    }
    // Made once and kept across later bindings; Unbind takes it out of the world without
    // destroying it.
    if (!object_) {
        object_ = std::make_unique<btCollisionObject>();
        object_->setUserPointer(this);
        object_->setUserIndex(PhysicsSystem::kTagCollider);
    }
    WorldPlacement p = Placement();
    object_->setCollisionShape(shape_.get());
    object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object_->setWorldTransform(bullet::ToBt(p.rotation, p.center));
    if (isTrigger_)
        PhysicsSystem::Get().world().addCollisionObject(object_.get(), PhysicsSystem::kGroupTrigger,
                                                        PhysicsSystem::kMaskAll);
    else
        PhysicsSystem::Get().world().addCollisionObject(object_.get(), PhysicsSystem::kGroupStatic,
                                                        PhysicsSystem::kMaskStatic);
    // A sleeping static costs nothing per step; a trigger must stay awake to meet other statics.
    object_->forceActivationState(isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    inWorld_ = true;
}

void Collider::Unbind() {
    // At most one of the two flags is set, because Bind takes one path and Sync unbinds before it.
    // With neither set this does nothing, so repeated calls are harmless.
    if (inBody_) {
        rigidbody_->DetachChild(*this);
        inBody_ = false;
    }
    if (inWorld_) {
        PhysicsSystem::Get().world().removeCollisionObject(object_.get());
        inWorld_ = false;
    }
}

} // namespace engine
