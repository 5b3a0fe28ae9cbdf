/*
 * Stores each pose in local terms and derives world values by following the parents. Setters bump
 * a version, and matrix reads first compare the parent's version with the one last seen, so
 * descendants do no work until they are read. World-space setters convert into the parent's space
 * and then use the local setters. Hierarchy edits keep the parent link and the parent's child list
 * in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::MarkDirty() {
    worldDirty_ = true;
    ++version_;
}

// Asking for the parent's version makes the parent catch up first, so the check climbs to the
// root. If a root goes from version 5 to 6, a child that saw 5 records 6, marks its matrix stale
// and bumps its own version, which its children notice in turn.
void Transform::CatchUp() const {
    // The parent is compared too: the world drops a freed parent without a call.
    if (parent_ == parentSeen_ && (!parent_ || parent_->version() == parentVersionSeen_)) return;
    parentSeen_ = parent_;
    parentVersionSeen_ = parent_ ? parent_->version() : 0;
    worldDirty_ = true;
    ++version_;
}

void Transform::set_localPosition(const Vector3& p) {
    localPosition_ = p;
    // The shared version is a plain integer, so while a deferral is open the movers raise the
    // atomic flag instead of writing to it.
    if (!parent_) {
        if (deferRootMoves_ == 0)
            ++rootPositionsVersion_;
        else if (!rootMovedDeferred_.load(std::memory_order_relaxed)) // one write, not one a move
            rootMovedDeferred_.store(true, std::memory_order_relaxed);
    }
    MarkDirty();
}

Transform::DeferRootMoves::~DeferRootMoves() {
    // The phase's end has ordered the workers' notes before this.
    if (--deferRootMoves_ == 0 && rootMovedDeferred_.exchange(false, std::memory_order_relaxed))
        ++rootPositionsVersion_;
}

void Transform::set_localRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::set_localScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    CatchUp();
    return WorldMatrix();
}

// The whole chain of ancestors has caught up.
const Matrix4& Transform::WorldMatrix() const {
    if (worldDirty_) {
        // Read from right to left: a point is scaled, then rotated, then moved.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::set_position(const Vector3& p) {
    set_localPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_)
        q = t->localRotation_ * q;
    return q;
}

void Transform::set_rotation(const Quaternion& q) {
    set_localRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies the scales axis by axis and ignores rotations, so below a rotated parent with uneven
// scale the result only approximates the true world scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s *= t->localScale_;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

// In Self space the delta is rotated but not scaled: (0, 0, 2) moves two world units even under a
// parent scaled by 3.
void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self)
        set_position(position() + rotation() * delta);
    else
        set_position(position() + delta);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion r = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        set_localRotation(localRotation_ * r);
    else
        set_rotation(r * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion r = math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        set_localRotation(localRotation_ * r);
    else
        set_rotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // Looking at the point one stands on has no direction: keep the current facing.
    if (glm::dot(dir, dir) < 1e-12f) return;
    set_rotation(math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    ++rootPositionsVersion_;
    for (Transform* t = newParent; t; t = t->parent_)
        assert(t != this && "SetParent would make a transform its own ancestor");
    // The world pose must be read before the link changes, because all three calls follow the old
    // parents.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject& self = gameObject();
    // An object keeps the scene of the root it leaves, and takes the scene of the root it joins.
    bool keep = newParent ? newParent->gameObject().transform().root()->gameObject().keepOnLoad_
                          : root()->gameObject().keepOnLoad_;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    self.keepOnLoad_ = keep;
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis where the
            // parent's scale is 0 gets 0 instead of a division by zero.
            Vector3 ps = parent_->lossyScale();
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                                  ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // The fields above were written without the setters, and even unchanged local values mean a
    // new world pose under another parent. The world is told last, when both child lists are up to
    // date.
    MarkDirty();
    World::Get().HierarchyChanged(self);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// "Arm/Hand" finds the first child named Arm, then Hand below it. It does not go back, so a second
// Arm is not tried if the first has no Hand. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Removed before clamping, so the index counts the remaining siblings: in A, B, C, moving A to
    // 1 gives B, A, C. Negative or too large values land at the ends.
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to bring this large index down to the end of the
    // list.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

} // namespace engine
