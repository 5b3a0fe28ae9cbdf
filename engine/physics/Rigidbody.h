#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsSystem;

// How AddForce changes a body's motion.
enum class ForceMode {
    Force,          // newtons, spread over the next fixed step: velocity += force / mass * 0.02 s
    Acceleration,   // metres per second squared over the next fixed step, whatever the mass
    Impulse,        // newton-seconds, at once: velocity += force / mass
    VelocityChange, // metres per second, at once, whatever the mass
};

// Axes a body may not move along or turn about, in world axes.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flags)) != 0;
}

// Makes its object a physical body, shaped by the solid colliders on the same object. A dynamic body is moved
// by the fixed step, which writes its pose back to the transform; setting the transform yourself teleports
// it. A kinematic body follows its transform and pushes dynamic bodies without being pushed. The centre of
// mass is the object's position.
class Rigidbody final : public Behaviour {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; } // kilograms, > 0
    void set_mass(float kilograms);
    // Per second: each fixed step scales the velocity by (1 - drag * 0.02), never below zero.
    float drag() const { return drag_; }
    void set_drag(float drag);
    float angularDrag() const { return angularDrag_; } // as drag, for the turning speed
    void set_angularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints c);

    // World units per second. Setting it on a kinematic body does nothing.
    Vector3 velocity() const;
    void set_velocity(const Vector3& v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void set_angularVelocity(const Vector3& w);

    // Through the centre of mass; does nothing on a kinematic body. Forces of the Force and Acceleration
    // modes add up until the next fixed step and act over that one step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    friend class Collider;

    void Sync();
    void WriteBack();
    void Rebuild();
    void RemoveFromWorld();
    void ApplyMass();
    void ApplyGravity();
    void ApplyDamping();
    void ApplyFactors();
    void RefreshCompound();
    void AttachChild(Collider& c);
    void DetachChild(Collider& c);
    void Teardown();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    bool registered_ = false;
    bool inWorld_ = false;
    bool rebuildPending_ = true;
    int systemIndex_ = -1;
    uint64_t syncedVersion_ = 0;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> linked_;   // every collider of this object that names this body
    std::vector<Collider*> children_; // solid ones, in the compound's child order
};

} // namespace engine
