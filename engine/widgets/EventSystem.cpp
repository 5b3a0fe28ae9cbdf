/*
 * Turns the registered canvases into a flat list of elements and uses it both to route pointer
 * events and to draw. Collect sorts the canvases, walks their trees and fills elements_ from back
 * to front. PollInput starts a frame, collects, and runs Process for each reported pointer, which
 * raycasts the list from its end, updates hover and delivers press, drag, release and click. Paint
 * collects again, because positions may have changed since input, and draws the list forwards.
 * Pointers remember objects by HandleId between steps, since handlers may destroy them.
 */
#include "engine/widgets/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Ray.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/GUI.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/UiPainter.h"
#include "engine/widgets/ViewBridge.h"

namespace engine {

namespace {

GameObject* ObjectOf(HandleId id) {
    return static_cast<GameObject*>(static_cast<Object*>(HandleTable::Resolve(id)));
}

bool Usable(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return !c->IsBeingDestroyed() && (!b || b->isActiveAndEnabled());
}

template <class I> bool Handles(GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<I*>(c.get()) && Usable(c.get())) return true;
    return false;
}

// The nearest object at or above `go` with a usable component implementing I.
template <class I> GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (Handles<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls `fn` on every usable component of the object implementing I; the list is read first, so handlers
// may add or remove components.
template <class I, class Fn> void Deliver(GameObject* go, Fn&& fn) {
    if (!go) return;
    HandleId ids[16];
    int n = 0;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && n < 16) ids[n++] = c->Handle();
    for (int k = 0; k < n; ++k) {
        auto* c = static_cast<Component*>(static_cast<Object*>(HandleTable::Resolve(ids[k])));
        // Both tests run just before the call, so a component that an earlier handler destroyed or
        // disabled during this delivery is passed over.
        if (c && Usable(c)) fn(*dynamic_cast<I*>(c));
    }
}

} // namespace

EventSystem* EventSystem::current() {
    // Never destroyed: components that outlive main's return still unregister from it.
    static EventSystem* system = new EventSystem;
    return system;
}

EventSystem& InstallWidgets() {
    EventSystem& es = *EventSystem::current();
    if (es.installed()) return es;
    // Input first: the world runs its systems' input phases in the order they were added.
    InstallInput();
    World::Get().AddSystem(&es);
    es.MarkInstalled();
    return es;
}

// ---- registration ----

void EventSystem::Register(Canvas* c) {
    if (c->eventSlot_ < 0) {
        c->eventSlot_ = static_cast<int>(canvases_.size());
        canvases_.push_back(c);
    }
    canvasesSorted_ = false;
    if (!painterId_)
        painterId_ = DrawList2D::AddPainter([this] {
            // frame_ and paintedFrame_ both start at 0, so before the first PollInput the
            // comparison alone would call the frame done; the second test lets painting happen
            // then. Afterwards the comparison keeps this painter and Render from drawing a frame
            // twice.
            if (paintedFrame_ != frame_ || frame_ == 0) Paint();
        });
}

// Leaves a null in the slot instead of erasing, so the slots of the other canvases stay right
// without a pass over them. The slot of -1 makes a repeated call skip that step.
void EventSystem::Unregister(Canvas* c) {
    if (c->eventSlot_ >= 0) {
        canvases_[static_cast<size_t>(c->eventSlot_)] = nullptr;
        c->eventSlot_ = -1;
        ++canvasHoles_;
    }
    Invalidate();
}

void EventSystem::Register(RectTransform* rt) {
    rects_[&rt->transform()] = rt;
}

void EventSystem::Unregister(RectTransform* rt) {
    auto it = rects_.find(&rt->transform());
    if (it != rects_.end() && it->second == rt) rects_.erase(it);
    Invalidate();
}

void EventSystem::Register(IOnGUI* g) {
    // Duplicates are not filtered: a hook registered twice runs twice a frame, and one Unregister
    // removes both entries.
    guiHandlers_.push_back(g);
    if (!painterId_)
        painterId_ = DrawList2D::AddPainter([this] {
            if (paintedFrame_ != frame_ || frame_ == 0) Paint();
        });
}

void EventSystem::Unregister(IOnGUI* g) {
    std::erase(guiHandlers_, g);
}

RectTransform* EventSystem::RectOf(const Transform* t) const {
    auto it = rects_.find(t);
    return it == rects_.end() ? nullptr : it->second;
}

// ---- layout ----

void EventSystem::SortCanvases() {
    if (canvasesSorted_ && canvasHoles_ == 0) return;
    // Nulls go first because the comparison below dereferences its entries. Erasing keeps the
    // order, so holes alone need no new sort, only new slot numbers.
    if (canvasHoles_ > 0) std::erase(canvases_, nullptr);
    canvasHoles_ = 0;
    if (!canvasesSorted_)
        std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
            bool ao = a->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
            bool bo = b->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
            if (ao != bo) return bo; // world-space canvases first, overlays over them
            if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
            return a->enableSerial() < b->enableSerial();
        });
    for (size_t i = 0; i < canvases_.size(); ++i)
        canvases_[i]->eventSlot_ = static_cast<int>(i);
    canvasesSorted_ = true;
}

void EventSystem::Collect() {
    elements_.clear();
    elementsStale_ = false;
    SortCanvases();
    int w = Screen::width(), h = Screen::height();
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        // A canvas below another element with a canvas is drawn as part of that root.
        bool nested = false;
        for (const Transform* t = c->transform().parent(); t && !nested; t = t->parent())
            if (RectTransform* rt = RectOf(t); rt && rt->canvas()) nested = true;
        // Without this check a nested canvas would be listed twice, once through its root and once
        // by itself.
        if (nested) continue;
        RectTransform* rt = RectOf(&c->transform());
        if (!rt) continue;
        c->FitToScreen(w, h);
        Walk(*rt, Rect{}, c, 1.0f, true, true);
    }
}

// Adds one element and then its subtree, so children are drawn over their parent and later
// siblings over earlier ones. A child without a RectTransform ends its branch: nothing below it is
// visited. Group state is passed by value, so a group affects only its own subtree.
void EventSystem::Walk(RectTransform& rt, const Rect& parentRect, Canvas* root, float alpha,
                       bool interactable, bool blocks) {
    Rect own = rt.canvas() == root ? rt.rect() : rt.Layout(parentRect);
    if (CanvasGroup* g = rt.group(); g && g->isActiveAndEnabled()) {
        if (g->ignoreParentGroups) {
            alpha = g->alpha;
            interactable = g->interactable;
            blocks = g->blocksRaycasts;
        } else {
            // Alphas multiply: a group at 0.5 inside another at 0.5 gives its elements 0.25. The
            // two flags can only be switched off on the way down, unless a group ignores its
            // parents.
            alpha *= g->alpha;
            interactable = interactable && g->interactable;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    if (Selectable* s = rt.selectable()) s->SetGroupsAllowInteraction(interactable);
    if (Graphic* gr = rt.graphic(); gr && gr->isActiveAndEnabled())
        elements_.push_back({gr, &rt, root, own, alpha, blocks});
    for (Transform* child : rt.transform().children())
        if (RectTransform* c = RectOf(child)) Walk(*c, own, root, alpha, interactable, blocks);
}

// ---- hit testing ----

bool EventSystem::HitTest(const Element& e, const Vector2& screenPoint, const Ray* ray) const {
    const Matrix4& m = e.rect->transform().localToWorldMatrix();
    Vector3 local;
    if (!ray) {
        // Most elements are far from the pointer: their screen box rules them out without an inverse.
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        const Rect& r = e.local;
        for (Vector2 c : {r.min(), r.max(), Vector2(r.x, r.yMax()), Vector2(r.xMax(), r.y)}) {
            Vector4 w = m * Vector4(c.x, c.y, 0, 1);
            x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
        }
        // The upper bounds are exclusive, so an element scaled to zero, whose box has x0 equal to
        // x1, is rejected here before its matrix, which has no inverse, is inverted.
        if (screenPoint.x < x0 || screenPoint.x >= x1 || screenPoint.y < y0 || screenPoint.y >= y1)
            return false;
        local = Vector3(glm::inverse(m) * Vector4(screenPoint.x, screenPoint.y, 0, 1));
    } else {
        Vector3 normal = glm::normalize(Vector3(m[2]));
        float denom = glm::dot(normal, ray->direction);
        if (std::fabs(denom) < 1e-6f) return false;
        // Distance along the ray to the element's plane: with the plane at z = 10 and a ray from z
        // = 0 in direction z = 1, it is 10 / 1 = 10. A normal facing the other way flips both
        // signs and gives the same result. A negative distance means the plane lies behind the
        // ray's origin.
        float dist = glm::dot(Vector3(m[3]) - ray->origin, normal) / denom;
        if (dist < 0) return false;
        local = Vector3(glm::inverse(m) * Vector4(ray->GetPoint(dist), 1));
    }
    return e.local.Contains({local.x, local.y});
}

GameObject* EventSystem::RaycastTopmost(const Vector2& screenPoint) {
    if (elementsStale_) Collect();
    return Raycast(screenPoint);
}

GameObject* EventSystem::Raycast(const Vector2& screenPoint) const {
    // One ray per camera: many world-space canvases (unit bars) share the main camera.
    const Canvas* lastCanvas = nullptr;
    Camera* rayCamera = nullptr;
    Camera* mainCamera = nullptr;
    bool mainResolved = false;
    Ray ray;
    bool hasRay = false;
    // The list is in drawing order, so going backwards meets the topmost element first and the
    // first hit is the answer.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        if (!e.blocksRaycasts || !e.graphic->raycastTarget() || !e.graphic->isActiveAndEnabled()) continue;
        bool world = e.canvas->renderMode() == Canvas::RenderMode::WorldSpace;
        if (world && e.canvas != lastCanvas) {
            lastCanvas = e.canvas;
            Camera* cam = e.canvas->worldCamera();
            if (!cam) {
                if (!mainResolved) mainCamera = view::MainCamera();
                mainResolved = true;
                cam = mainCamera;
            }
            // A null camera goes to ScreenRay as well, so hasRay is set anew for its canvas and is
            // not left over from another camera's ray.
            if (cam != rayCamera || !cam) {
                rayCamera = cam;
                hasRay = view::ScreenRay(cam, screenPoint, ray.origin, ray.direction);
            }
        }
        if (world && !hasRay) continue;
        if (HitTest(e, screenPoint, world ? &ray : nullptr)) return &e.graphic->gameObject();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const Pointer& p : pointers_)
        if (p.present && p.over) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId) return p.present && p.over;
    return false;
}

// ---- pointers ----

void EventSystem::ReadPointers(std::vector<PointerInput>& out) const {
    out.clear();
    int n = Input::touchCount();
    if (n > 0) {
        // Touches also move and press the mouse; they are taken alone so that nothing is clicked twice.
        for (int i = 0; i < n; ++i) {
            Touch t = Input::GetTouch(i);
            // A canceled touch counts as released too, so the pressed object still gets its
            // OnPointerUp; the separate flag keeps Process from making a click of it.
            bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            out.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, !ended, ended,
                           t.phase == TouchPhase::Canceled});
        }
        return;
    }
    Vector3 m = Input::mousePosition();
    out.push_back({PointerEventData::kMouse,
                   {m.x, m.y},
                   Input::GetMouseButtonDown(0),
                   Input::GetMouseButton(0),
                   Input::GetMouseButtonUp(0),
                   false});
}

// The returned reference holds only until another new pointer is added, because that may move the
// vector's storage.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.emplace_back();
    pointers_.back().id = id;
    return pointers_.back();
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit, PointerEventData& e) {
    chain_.clear();
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        chain_.push_back(t->gameObject().Handle());
    // chain_ runs from the hit object up to the root. If it goes from {label, button, panel} to
    // {panel}, label and button get the exit in that order; on the way back, button is entered
    // before label. Panel hears nothing either time, since it is in both chains.
    if (chain_ == p.hovered) return;
    for (HandleId id : p.hovered)
        if (std::find(chain_.begin(), chain_.end(), id) == chain_.end())
            Deliver<IPointerExitHandler>(ObjectOf(id), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it)
        if (std::find(p.hovered.begin(), p.hovered.end(), *it) == p.hovered.end())
            Deliver<IPointerEnterHandler>(ObjectOf(*it),
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    p.hovered = chain_;
}

void EventSystem::Process(Pointer& p, const PointerInput& in) {
    PointerEventData e;
    e.pointerId = in.id;
    e.position = in.position;
    e.delta = p.present ? in.position - p.position : Vector2(0, 0);
    bool moved = p.present && in.position != p.position;
    p.present = true;
    p.position = in.position;

    GameObject* hit = Raycast(in.position);
    p.over = hit != nullptr;
    p.hit = hit ? hit->Handle() : HandleId{};
    e.pointerEnter = hit;
    e.pressPosition = p.pressPosition;
    e.pointerPress = ObjectOf(p.press);
    UpdateHover(p, hit, e);

    if (in.down) {
        p.pressPosition = e.pressPosition = in.position;
        GameObject* down = FindHandler<IPointerDownHandler>(hit);
        GameObject* click = FindHandler<IPointerClickHandler>(hit);
        GameObject* drag = FindHandler<IDragHandler>(hit);
        // Without a down handler the click handler's object counts as the pressed one, so it is
        // still reported as pointerPress and can receive the OnPointerUp.
        p.press = down ? down->Handle() : click ? click->Handle() : HandleId{};
        p.clickCandidate = click ? click->Handle() : HandleId{};
        p.drag = drag ? drag->Handle() : HandleId{};
        p.held = true;
        e.pointerPress = ObjectOf(p.press);
        Deliver<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    } else if (p.held && moved) {
        // Drags go to the object found at the press, even when the pointer has left it. They start
        // with the first movement after the press frame; there is no distance threshold.
        e.dragging = true;
        Deliver<IDragHandler>(ObjectOf(p.drag), [&](IDragHandler& h) { h.OnDrag(e); });
    }

    // Not an else branch: a press and release reported in the same frame must still give down, up
    // and click in turn.
    if (in.up && p.held) {
        e.pointerPress = ObjectOf(p.press);
        Deliver<IPointerUpHandler>(ObjectOf(p.press), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // The hit is resolved again from its handle because the handlers called so far may have
        // destroyed it. A click needs the same click handler at press and release: pressing a
        // button's label and releasing on its icon still clicks, as both lead up to the button.
        GameObject* click = FindHandler<IPointerClickHandler>(ObjectOf(p.hit));
        if (!in.canceled && click && click->Handle() == p.clickCandidate)
            Deliver<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        p.held = false;
        p.press = p.clickCandidate = p.drag = HandleId{};
    }
}

void EventSystem::PollInput() {
    ++frame_;
    Collect();
    ReadPointers(inputs_);
    for (Pointer& p : pointers_)
        p.seen = false;
    for (const PointerInput& in : inputs_) {
        Pointer& p = PointerFor(in.id);
        p.seen = true;
        Process(p, in);
    }
    // Pointers that went away (ended touches, the mouse while touches are down) leave what they were over.
    for (Pointer& p : pointers_) {
        if (p.seen) continue;
        PointerEventData e;
        e.pointerId = p.id;
        e.position = p.position;
        if (p.held)
            Deliver<IPointerUpHandler>(ObjectOf(p.press), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        UpdateHover(p, nullptr, e);
        p.present = p.over = p.held = false;
        p.press = p.clickCandidate = p.drag = p.hit = HandleId{};
    }
    // The mouse entry stays, although it is absent while touches are down; ended touches are
    // dropped, so a finger id used again starts afresh.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen && p.id != PointerEventData::kMouse; });
}

void EventSystem::SceneLoaded() {
    for (Pointer& p : pointers_) {
        // Dropped without exit or up events. With the chain empty, the next PollInput sends enters
        // for whatever then lies under the pointer, and a button held across the load yields no
        // release or click.
        p.hovered.clear();
        p.held = p.over = false;
        p.press = p.clickCandidate = p.drag = p.hit = HandleId{};
    }
}

// ---- drawing ----

void EventSystem::Render() {
    if (paintedFrame_ != frame_ || frame_ == 0) Paint();
}

void EventSystem::Paint() {
    paintedFrame_ = frame_;
    Collect();
    DrawList2D& list = DrawList2D::Get();
    Canvas* current = nullptr;
    bool world = false;
    float pixelsPerUnit = 1.0f;
    Matrix4 toCanvas{1.0f};
    for (const Element& e : elements_) {
        if (e.canvas != current) {
            if (world) list.EndWorldCanvas();
            current = e.canvas;
            world = current->renderMode() == Canvas::RenderMode::WorldSpace;
            pixelsPerUnit = current->scaleFactor();
            if (world) {
                const Matrix4& m = current->transform().localToWorldMatrix();
                list.BeginWorldCanvas(m);
                toCanvas = glm::inverse(m);
            }
        }
        UiPainter painter(list, world);
        const Matrix4& elementToWorld = e.rect->transform().localToWorldMatrix();
        // A world canvas's matrix has already been given to the list, so its elements are placed
        // relative to the canvas. With the canvas at x = 5 and scale 0.01, an element at canvas x
        // = 100 has world x = 6, and toCanvas takes that back to 100.
        painter.SetElement(world ? toCanvas * elementToWorld : elementToWorld, e.local, pixelsPerUnit);
        e.graphic->Paint(painter, e.alpha);
    }
    if (world) list.EndWorldCanvas();
    RunOnGUI();
}

void EventSystem::RunOnGUI() {
    if (guiHandlers_.empty()) return;
    // Hooks may register or unregister others while they run. The loop goes over a copy and looks
    // each pointer up in the live list before using it, so one that has left is not called and a
    // new one waits for the next run.
    guiSnapshot_ = guiHandlers_;
    GUI::BeginFrame();
    for (IOnGUI* g : guiSnapshot_)
        if (std::find(guiHandlers_.begin(), guiHandlers_.end(), g) != guiHandlers_.end() && g->ShouldRun())
            g->OnGUI();
    GUI::EndFrame();
}

// ---- tools ----

std::optional<Vector2> UiScreenCentre(std::string_view name) {
    EventSystem& es = *EventSystem::current();
    for (GameObject* go : World::Get().Objects()) {
        if (go->IsBeingDestroyed() || !go->activeInHierarchy() || go->name() != name) continue;
        RectTransform* rt = es.RectOf(&go->transform());
        if (!rt || !rt->rootCanvas()) continue;
        Vector2 corners[4];
        if (!rt->GetScreenCorners(corners)) continue;
        Vector2 centre = (corners[0] + corners[2]) * 0.5f;
        // Changes from a bottom-left to a top-left origin: in a window 600 high, a centre at y =
        // 100 becomes 500.
        return Vector2(centre.x, static_cast<float>(Screen::height()) - centre.y);
    }
    return std::nullopt;
}

} // namespace engine
