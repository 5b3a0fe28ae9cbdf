#pragma once
#include <atomic>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale in a parent's space. Every game object has exactly one.
class Transform final : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void set_localEulerAngles(const Vector3& degrees) { set_localRotation(math::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(const Vector3& s);

    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void set_eulerAngles(const Vector3& degrees) { set_rotation(math::Euler(degrees)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    void set_forward(const Vector3& f) { set_rotation(math::LookRotation(f)); }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    // Turns forward towards the point; a point at the transform's own position changes nothing.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target, const Vector3& worldUp = {0, 1, 0}) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'; inactive children count.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(int index);

    // Bumped whenever this transform or any ancestor moves; renderers and physics compare it.
    uint64_t version() const {
        CatchUp();
        return version_;
    }
    // Bumped whenever any root transform's position changes or any transform changes parent: cached
    // positions of root transforms stay exact while it holds.
    static uint64_t rootPositionsVersion() { return rootPositionsVersion_; }
    // A root that has caught up with leaving any parent: reading its version and pose writes nothing, so
    // several threads may read it at once.
    bool ReadsWithoutWrites() const { return !parent_ && !parentSeen_; }

    // While one is open, moves of root transforms (by the workers of a parallel phase, each its own
    // objects) only note that a root moved, and the last scope to close bumps rootPositionsVersion once.
    // Opened and closed on the frame's own thread, around the phase.
    class DeferRootMoves {
      public:
        DeferRootMoves() { ++deferRootMoves_; }
        ~DeferRootMoves();
        DeferRootMoves(const DeferRootMoves&) = delete;
        DeferRootMoves& operator=(const DeferRootMoves&) = delete;
    };

  private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    // A move marks only the transform moved; descendants notice it when next read, by finding their
    // parent's version changed since they last looked.
    void CatchUp() const;
    const Matrix4& WorldMatrix() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.0f};
    mutable bool worldDirty_ = true;
    mutable uint64_t version_ = 1;
    mutable const Transform* parentSeen_ = nullptr;
    mutable uint64_t parentVersionSeen_ = 0;
    static inline uint64_t rootPositionsVersion_ = 0;
    static inline int deferRootMoves_ = 0; // open DeferRootMoves scopes
    static inline std::atomic<bool> rootMovedDeferred_{false};
};

} // namespace engine
