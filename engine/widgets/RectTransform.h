#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;

// The rectangle of a user-interface element, laid out inside the rectangle of its parent's RectTransform.
// It sits beside the object's Transform and writes that Transform's local x and y; moving the Transform
// directly (or re-parenting it with the world position kept) moves the anchored position along with it.
// Units are the canvas's: pixels divided by the canvas scale for a screen canvas, the canvas's local
// units for a world-space one.
class RectTransform final : public Behaviour {
  public:
    // Anchors are fractions of the parent's rectangle, (0, 0) its lower-left corner; equal anchors pin the
    // element to a point, different ones stretch it with the parent.
    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(const Vector2& v);
    // The point of the element's own rectangle that sits on the anchor point, as fractions of its size.
    Vector2 pivot() const { return pivot_; }
    void set_pivot(const Vector2& v);
    // The pivot's offset from the anchor point (interpolated between the anchors by the pivot).
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(const Vector2& v);
    // The size minus the anchors' span of the parent; the plain size when the anchors are equal.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(const Vector2& v);
    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void set_offsetMin(const Vector2& v);
    Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1, 1) - pivot_); }
    void set_offsetMax(const Vector2& v);
    // Anchors, pivot, position and size in one call, with a single layout.
    void Set(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
             const Vector2& anchoredPosition, const Vector2& sizeDelta);

    // The element's rectangle in its own local space: the pivot is the origin.
    Rect rect() const;
    // Corners in world space (screen pixels for a screen canvas): lower-left, upper-left, upper-right,
    // lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Corners in window pixels, origin bottom-left, same order; false when the element is on no canvas or
    // a world-space canvas has no camera to see it.
    bool GetScreenCorners(Vector2 corners[4]) const;

    // The root canvas above this element (or on it), found by walking up the parents; none outside one.
    Canvas* rootCanvas() const;
    RectTransform* parentRect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- used by the widgets module ----
    // Lays this element out inside `parent` (a rectangle in the parent's local space) and writes its
    // Transform when the result moved; returns its own rectangle, as rect() does.
    Rect Layout(const Rect& parent);
    // Lays out this element and every element below it now.
    void Refresh();
    Graphic* graphic() const { return graphic_; }
    CanvasGroup* group() const { return group_; }
    Selectable* selectable() const { return selectable_; }
    Canvas* canvas() const { return canvas_; }
    void Attach(Graphic* g);
    void Detach(Graphic* g);
    void Attach(CanvasGroup* g);
    void Detach(CanvasGroup* g);
    void Attach(Selectable* s);
    void Detach(Selectable* s);
    void Attach(Canvas* c);
    void Detach(Canvas* c);

  private:
    void RefreshTree(const Rect& parent);
    Rect ParentRectNow() const;

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0}, sizeDelta_{100, 100};
    Vector2 written_{0, 0}; // the local x and y this component last wrote to the Transform
    bool hasWritten_ = false;
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Selectable* selectable_ = nullptr;
    Canvas* canvas_ = nullptr;
};

// The element's RectTransform, added when it has none.
RectTransform& EnsureRectTransform(GameObject& go);

// A screen point (window pixels, origin bottom-left) in the element's local space, through its canvas
// (and that canvas's camera when it is in world space); false when there is no such point.
bool ScreenPointToLocalPoint(const RectTransform& rt, const Vector2& screenPoint, Vector2& local);

} // namespace engine
