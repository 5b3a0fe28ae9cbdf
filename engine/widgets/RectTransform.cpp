/*
 * Places UI elements relative to their parent's rectangle and converts between local, world and
 * screen points. Setters store the anchor values and call Refresh, which lays out this element and
 * then its descendants, writing each result to the Transform's local position. Layout also works
 * the other way: a Transform moved from elsewhere since the last layout is folded back into
 * anchoredPosition_. The element also keeps pointers to its graphic, group, control and canvas,
 * which those components attach and detach.
 */
#include "engine/widgets/RectTransform.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ViewBridge.h"

namespace engine {

namespace {

// The pivot is the local origin: size 100 by 40 with pivot (0.5, 0.5) gives x -50, y -20.
Rect LocalRect(const Vector2& size, const Vector2& pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

} // namespace

RectTransform& EnsureRectTransform(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

// hasWritten_ is left as it is here, so a pending move of the Transform is still folded in by
// Refresh. The same holds for the other setters that do not touch the position.
void RectTransform::set_anchorMin(const Vector2& v) {
    anchorMin_ = v;
    Refresh();
}
void RectTransform::set_anchorMax(const Vector2& v) {
    anchorMax_ = v;
    Refresh();
}
void RectTransform::set_pivot(const Vector2& v) {
    pivot_ = v;
    Refresh();
}
void RectTransform::set_anchoredPosition(const Vector2& v) {
    // A move of the Transform not yet folded in is overridden by the explicit position.
    hasWritten_ = false;
    anchoredPosition_ = v;
    Refresh();
}
void RectTransform::set_sizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    Refresh();
}
// Moves the min corner and keeps the max one. With max (100, 50), pivot (0.5, 0.5) and a new min
// of (20, 10), the size delta becomes (80, 40) and the position (60, 30).
void RectTransform::set_offsetMin(const Vector2& v) {
    Vector2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
    hasWritten_ = false;
    Refresh();
}
void RectTransform::set_offsetMax(const Vector2& v) {
    Vector2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + sizeDelta_ * pivot_;
    hasWritten_ = false;
    Refresh();
}

// Sets everything before one Refresh, so the subtree is laid out once and never with a mix of old
// and new values.
void RectTransform::Set(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                        const Vector2& anchoredPosition, const Vector2& sizeDelta) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    hasWritten_ = false;
    Refresh();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    // The EventSystem lookup is tried first; the component search covers a parent it has no entry
    // for.
    if (RectTransform* rt = EventSystem::current()->RectOf(p)) return rt;
    return p->gameObject().GetComponent<RectTransform>();
}

Rect RectTransform::ParentRectNow() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

// Computed from the parents on every call, not cached, so the cost grows with depth. With a parent
// 200 wide, anchors 0 to 1 and a size delta of -20, the width is 180.
Rect RectTransform::rect() const {
    RectTransform* p = parentRect();
    if (!p) return LocalRect(sizeDelta_, pivot_);
    Rect pr = p->rect();
    Vector2 span = (anchorMax_ - anchorMin_) * pr.size();
    return LocalRect(span + sizeDelta_, pivot_);
}

// Returns the element's local rectangle and moves its Transform to fit the parent. In a parent
// from -100 to 100, anchors at 0.5 and position 30 put the pivot at local x 30.
Rect RectTransform::Layout(const Rect& parent) {
    Vector2 span = (anchorMax_ - anchorMin_) * parent.size();
    Vector2 size = span + sizeDelta_;
    // Only elements inside another element's rectangle are placed; a root keeps its Transform.
    if (!transform().parent() || (canvas_ && canvas_->isRootCanvas())) return LocalRect(size, pivot_);
    Vector3 local = transform().localPosition();
    // A difference from the last written position means something else moved the Transform; the
    // move is kept as a change of anchoredPosition_. Before the first write there is nothing to
    // compare with.
    if (hasWritten_ && (local.x != written_.x || local.y != written_.y))
        anchoredPosition_ += Vector2(local.x, local.y) - written_;
    Vector2 anchorLow = parent.min() + anchorMin_ * parent.size();
    Vector2 target = anchorLow + span * pivot_ + anchoredPosition_;
    // Skips the write when nothing changed, and keeps z, which layout does not control.
    if (target.x != local.x || target.y != local.y)
        transform().set_localPosition({target.x, target.y, local.z});
    written_ = target;
    hasWritten_ = true;
    return LocalRect(size, pivot_);
}

void RectTransform::Refresh() {
    RefreshTree(ParentRectNow());
}

void RectTransform::RefreshTree(const Rect& parent) {
    // Without a parent rectangle the argument is only a placeholder, so the size comes from
    // sizeDelta_ alone.
    Rect own = parentRect() ? Layout(parent) : LocalRect(sizeDelta_, pivot_);
    for (Transform* child : transform().children()) {
        RectTransform* rt = EventSystem::current()->RectOf(child);
        if (!rt) rt = child->gameObject().GetComponent<RectTransform>();
        // A child without a RectTransform ends the descent: elements below it are not refreshed
        // from here.
        if (rt) rt->RefreshTree(own);
    }
}

// The order is min corner, max y, max corner, max x, going around the rectangle.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

// Fails without an enabled canvas above, or when a corner cannot be projected; corners may then be
// partly filled, so use them only on true.
bool RectTransform::GetScreenCorners(Vector2 corners[4]) const {
    Canvas* root = rootCanvas();
    if (!root) return false;
    Vector3 world[4];
    GetWorldCorners(world);
    // On an overlay canvas world units are window pixels, so no camera is involved.
    if (root->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) {
        for (int i = 0; i < 4; ++i)
            corners[i] = {world[i].x, world[i].y};
        return true;
    }
    Camera* cam = root->EffectiveCamera();
    for (int i = 0; i < 4; ++i)
        if (!view::WorldToScreen(cam, world[i], corners[i])) return false;
    return true;
}

// Walks to the top without stopping, so the outermost enabled canvas wins over nested ones.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

void RectTransform::Awake() {
    // A canvas, graphic or control adds the RectTransform it needs; one added by hand after it takes
    // that one's place and settings, and the first goes away.
    for (RectTransform* other : gameObject().GetComponents<RectTransform>()) {
        if (other == this) continue;
        anchorMin_ = other->anchorMin_;
        anchorMax_ = other->anchorMax_;
        pivot_ = other->pivot_;
        anchoredPosition_ = other->anchoredPosition_;
        sizeDelta_ = other->sizeDelta_;
        written_ = other->written_;
        hasWritten_ = other->hasWritten_;
        // Something already attached to this element stays; only gaps are filled from the one
        // being replaced.
        if (!graphic_) graphic_ = other->graphic_;
        if (!group_) group_ = other->group_;
        if (!selectable_) selectable_ = other->selectable_;
        if (!canvas_) canvas_ = other->canvas_;
        // Cleared so that the outgoing component no longer refers to what this one has taken over.
        other->graphic_ = nullptr;
        other->group_ = nullptr;
        other->selectable_ = nullptr;
        other->canvas_ = nullptr;
        Destroy(other);
    }
}

void RectTransform::OnEnable() {
    EventSystem::current()->Register(this);
    // Shown again after the parent changed size: placed now, not at the next frame.
    if (parentRect()) Layout(ParentRectNow());
}
void RectTransform::OnDisable() {
    EventSystem::current()->Unregister(this);
}

// The check is an assert, so with NDEBUG defined a second graphic simply replaces the first.
void RectTransform::Attach(Graphic* g) {
    assert((!graphic_ || graphic_ == g) && "an element has at most one Graphic (Image or Text)");
    graphic_ = g;
}
// Compares first, so a late detach by a replaced graphic does not clear its successor. The other
// Detach overloads do the same.
void RectTransform::Detach(Graphic* g) {
    if (graphic_ == g) graphic_ = nullptr;
}
void RectTransform::Attach(CanvasGroup* g) {
    group_ = g;
}
void RectTransform::Detach(CanvasGroup* g) {
    if (group_ == g) group_ = nullptr;
}
void RectTransform::Attach(Selectable* s) {
    selectable_ = s;
}
void RectTransform::Detach(Selectable* s) {
    if (selectable_ == s) selectable_ = nullptr;
}
void RectTransform::Attach(Canvas* c) {
    canvas_ = c;
}
void RectTransform::Detach(Canvas* c) {
    if (canvas_ == c) canvas_ = nullptr;
}

// Writes local only when it returns true.
bool ScreenPointToLocalPoint(const RectTransform& rt, const Vector2& screenPoint, Vector2& local) {
    Canvas* root = rt.rootCanvas();
    if (!root) return false;
    if (root->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) {
        Vector3 p = rt.transform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
        local = {p.x, p.y};
        return true;
    }
    Vector3 origin, direction;
    if (!view::ScreenRay(root->EffectiveCamera(), screenPoint, origin, direction)) return false;
    const Transform& t = rt.transform();
    // For a camera canvas the point is where the pointer's ray meets the element's plane, whose
    // normal is the element's forward axis.
    Vector3 normal = t.forward();
    float denom = glm::dot(normal, direction);
    // The ray runs almost parallel to the plane, and dividing would give a huge or infinite
    // distance.
    if (std::fabs(denom) < 1e-6f) return false;
    // With the origin at z -10, the plane at z 0, and ray and normal both along +z, this gives 10
    // / 1 = 10.
    float dist = glm::dot(t.position() - origin, normal) / denom;
    // The plane lies behind the ray's origin.
    if (dist < 0) return false;
    Vector3 p = t.InverseTransformPoint(origin + direction * dist);
    local = {p.x, p.y};
    return true;
}

} // namespace engine
