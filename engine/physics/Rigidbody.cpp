/*
 * Keeps one Bullet body in line with the component's settings and transform, and carries simulated
 * poses back to the transform. Child colliders share one compound shape; a change to them or to
 * the kinematic flag takes the body out of the world and marks it, and the next Sync adds it again
 * with fresh mass, pose and broadphase group. syncedVersion_ ties both directions together: Sync
 * pushes a transform only if its version differs, and WriteBack records the version its own writes
 * led to.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// The shape of a body without solid colliders: it moves but meets nothing.
btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

// Bullet scales velocity by (1 - d)^dt each step; this d gives (1 - drag * dt) over one fixed step.
float BulletDamping(float drag) {
    // With drag 2 and dt 0.02, kept is 0.96 and the result is 1 - 0.96^50, about 0.87; Bullet's (1
    // - 0.87)^0.02 gives 0.96 again. Once drag * dt reaches 1, kept is 0 and the body loses all
    // its velocity in one step.
    float dt = Time::fixedDeltaTime();
    float kept = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
}

btTransform PoseOf(const Transform& t) {
    return ToBt(t.rotation(), t.position());
}

} // namespace

Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, &EmptyShape(), btVector3(0, 0, 0));
    body_ = std::make_unique<btRigidBody>(info);
    // PhysicsSystem picks the pointer's type by the tag on the next line, so the two must agree.
    body_->setUserPointer(this);
    body_->setUserIndex(PhysicsSystem::kTagBody);
    body_->setSleepingThresholds(0.1f, 0.1f);
    ApplyDamping();
}

Rigidbody::~Rigidbody() {
    Teardown();
    RemoveFromWorld();
}

void Rigidbody::OnEnable() {
    if (registered_) return;
    for (const auto& c : gameObject().components()) {
        auto* other = dynamic_cast<Rigidbody*>(c.get());
        assert((!other || other == this || !other->registered_) && "an object holds one Rigidbody");
        (void)other;
    }
    PhysicsSystem::Get().Register(*this);
    registered_ = true;
    rebuildPending_ = true;
    // Colliders enabled before the body are released from their present binding and linked to this
    // one.
    for (const auto& c : gameObject().components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->registered_) {
            collider->Unbind();
            collider->LinkBody(this);
        }
}

void Rigidbody::OnDisable() {
    Teardown();
}

void Rigidbody::Teardown() {
    if (!registered_) return;
    // The body leaves the world before its compound is emptied, so the world never holds a body
    // whose shape is changing.
    RemoveFromWorld();
    children_.clear();
    RefreshCompound();
    // The colliders stay, as static ones, from the next sync on.
    for (Collider* c : linked_) {
        c->inBody_ = false;
        c->rigidbody_ = nullptr;
        c->bindDirty_ = true;
    }
    linked_.clear();
    PhysicsSystem::Get().Unregister(*this);
    registered_ = false;
    rebuildPending_ = true;
}

void Rigidbody::RemoveFromWorld() {
    if (!inWorld_) return;
    PhysicsSystem::Get().world().removeRigidBody(body_.get());
    inWorld_ = false;
}

void Rigidbody::AttachChild(Collider& c) {
    RemoveFromWorld();
    children_.push_back(&c);
    RefreshCompound();
}

// Erasing shifts the later children down (without A, the list A, B, C has B at 0), so the compound
// is refilled to match.
void Rigidbody::DetachChild(Collider& c) {
    RemoveFromWorld();
    std::erase(children_, &c);
    RefreshCompound();
}

// Child i of the compound is children_[i]; contacts and ray hits name colliders by that index.
void Rigidbody::RefreshCompound() {
    // Taken from the back, because Bullet fills a gap with the last child.
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    // Each offset is the collider's centre times its shape scale: (0, 1, 0) at scale 2 sits at (0,
    // 2, 0).
    for (Collider* child : children_)
        compound_->addChildShape(
            btTransform(btQuaternion::getIdentity(), ToBt(child->localCenter() * child->shapeScale_)),
            child->shape_.get());
    rebuildPending_ = true;
}

void Rigidbody::ApplyMass() {
    if (isKinematic_) {
        // Bullet treats zero mass as immovable by forces.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
        if (!children_.empty()) compound_->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body_->updateInertiaTensor();
    ApplyFactors();
    // Bullet stores gravity as a force, mass times acceleration, so it is set after the mass.
    ApplyGravity();
}

void Rigidbody::ApplyGravity() {
    if (useGravity_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(ToBt(Physics::gravity));
    } else {
        // The flag makes the world leave this body's gravity alone, both when it is added and when
        // world gravity changes.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::ApplyDamping() {
    body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::ApplyFactors() {
    auto free = [&](RigidbodyConstraints axis) { return HasAny(constraints_, axis) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                     free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
    body_->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                      free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
}

void Rigidbody::Rebuild() {
    RemoveFromWorld();
    body_->setCollisionShape(children_.empty() ? static_cast<btCollisionShape*>(&EmptyShape())
                                               : compound_.get());
    ApplyMass();
    btTransform pose = PoseOf(transform());
    body_->setCenterOfMassTransform(pose);
    // With both poses equal, a kinematic body derives no velocity from the jump to its new place.
    body_->setInterpolationWorldTransform(pose);
    int group = isKinematic_ ? PhysicsSystem::kGroupStatic : PhysicsSystem::kGroupDynamic;
    // A dynamic body without children has mask 0: it still falls but pairs with nothing.
    int mask = isKinematic_ ? PhysicsSystem::kMaskStatic : children_.empty() ? 0 : PhysicsSystem::kMaskAll;
    PhysicsSystem::Get().world().addRigidBody(body_.get(), group, mask);
    // Forced, because the plain setter will not leave DISABLE_DEACTIVATION, which a formerly
    // kinematic body still has.
    body_->forceActivationState(isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body_->setDeactivationTime(0.0f);
    inWorld_ = true;
    rebuildPending_ = false;
    syncedVersion_ = transform().version();
}

void Rigidbody::Sync() {
    if (!registered_) return;
    if (rebuildPending_) {
        Rebuild();
        return;
    }
    uint64_t version = transform().version();
    if (version == syncedVersion_) return;
    btTransform pose = PoseOf(transform());
    if (isKinematic_) {
        // Bullet derives the kinematic velocity from the last pose and this one.
        body_->setWorldTransform(pose);
    } else {
        body_->setCenterOfMassTransform(pose);
        body_->setInterpolationWorldTransform(pose);
        // A sleeping body would otherwise stay at rest where it was put, even in mid-air.
        body_->activate(true);
    }
    // The world does not refresh the boxes of inactive objects by itself, and a query may come
    // before the next step.
    PhysicsSystem::Get().world().updateSingleAabb(body_.get());
    syncedVersion_ = version;
}

void Rigidbody::WriteBack() {
    if (!inWorld_ || isKinematic_ || !body_->isActive()) return;
    const btTransform& pose = body_->getWorldTransform();
    Transform& t = transform();
    t.set_position(FromBt(pose.getOrigin()));
    t.set_rotation(FromBt(pose.getRotation()));
    // Without this the next Sync would take the simulated pose for a move and wake the body every
    // step, so it could never fall asleep.
    syncedVersion_ = t.version();
}

void Rigidbody::set_mass(float kilograms) {
    assert(kilograms > 0 && "Rigidbody mass must be positive");
    // Where asserts are compiled out, this keeps the mass above zero, which Bullet would read as
    // immovable.
    mass_ = std::max(kilograms, 1e-7f);
    ApplyMass();
}

void Rigidbody::set_drag(float drag) {
    drag_ = std::max(drag, 0.0f);
    ApplyDamping();
}

void Rigidbody::set_angularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    ApplyDamping();
}

void Rigidbody::set_useGravity(bool use) {
    useGravity_ = use;
    ApplyGravity();
}

void Rigidbody::set_isKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (kinematic) {
        // Old motion is dropped, so the body does not resume it when it becomes dynamic again.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->clearForces();
    }
    ApplyMass();
    // Its broadphase group changes: back into the world at the next sync.
    RemoveFromWorld();
    rebuildPending_ = true;
}

void Rigidbody::set_constraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplyFactors();
    // The factors only limit later changes, so present motion on frozen axes is removed here: (3,
    // 4, 0) with Y frozen becomes (3, 0, 0).
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

Vector3 Rigidbody::velocity() const {
    return FromBt(body_->getLinearVelocity());
}

void Rigidbody::set_velocity(const Vector3& v) {
    // A kinematic body's velocity comes from its poses, so a set value is ignored.
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(body_->getAngularVelocity());
}

void Rigidbody::set_angularVelocity(const Vector3& w) {
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    body_->activate(true);
}

// For mass 2 and a force of 10 along a free axis, before damping: Force adds 0.1 to the velocity
// over a 0.02 step, Acceleration 0.2, Impulse 5 at once and VelocityChange 10 at once.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        body_->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        body_->applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        body_->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
        break;
    }
    body_->activate(true);
}

} // namespace engine
