#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Rect.h"
#include "engine/widgets/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;
struct Ray;
class IOnGUI;
class RectTransform;
class Transform;

// The user interface's part of the frame. In the input phase, right after input is read, it lays out every
// canvas, finds what each pointer (the mouse, or each touch) is over and delivers the pointer events, so
// that Update code can ask IsPointerOverGameObject. In the render phase it draws the canvases and runs the
// OnGUI hooks. Install it with InstallWidgets.
class EventSystem final : public System {
  public:
    // The one event system (it exists before it is installed; uninstalled, it sees no pointer).
    static EventSystem* current();

    // Whether the pointer is over an element that takes rays (any graphic with raycastTarget under groups
    // that block rays, interactable or not). Without an id: the mouse or any touch.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    // The topmost element that takes rays at a screen point (window pixels, origin bottom-left); none.
    GameObject* RaycastTopmost(const Vector2& screenPoint);

    void PollInput() override;
    void Render() override;
    FramePhase RenderPhase() const override { return FramePhase::Widgets; }
    void SceneLoaded() override;

    // ---- used by the widgets module ----
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(RectTransform* rt);
    void Unregister(RectTransform* rt);
    void Register(IOnGUI* g);
    void Unregister(IOnGUI* g);
    RectTransform* RectOf(const Transform* t) const;
    // Something left the element list; it is rebuilt before it is used from outside the frame's passes.
    void Invalidate() { elementsStale_ = true; }
    // Lays out and lists every visible element, top-most last.
    void Collect();
    // Draws the canvases and runs the OnGUI hooks, once a frame.
    void Paint();
    bool installed() const { return installed_; }
    void MarkInstalled() { installed_ = true; }

    struct Element {
        Graphic* graphic;
        RectTransform* rect;
        Canvas* canvas; // root canvas
        Rect local;     // the element's rectangle, as its rect()
        float alpha;
        bool blocksRaycasts;
    };
    const std::vector<Element>& elements() const { return elements_; }

  private:
    EventSystem() = default;

    struct Pointer {
        int id = PointerEventData::kMouse;
        bool present = false;
        bool held = false;
        Vector2 position{0, 0};
        Vector2 pressPosition{0, 0};
        HandleId hit;                  // object under the pointer
        HandleId press;                // handler object that took the down (or the click)
        HandleId clickCandidate;       // click handler found at the press
        HandleId drag;                 // drag handler found at the press
        std::vector<HandleId> hovered; // the hit object and its ancestors that were told of the enter
        bool over = false;             // over an element that takes rays
        bool seen = false;             // reported by input this frame
    };
    struct PointerInput {
        int id;
        Vector2 position;
        bool down, held, up, canceled;
    };

    void ReadPointers(std::vector<PointerInput>& out) const;
    void Process(Pointer& p, const PointerInput& in);
    void UpdateHover(Pointer& p, GameObject* hit, PointerEventData& e);
    Pointer& PointerFor(int id);
    void SortCanvases();
    void Walk(RectTransform& rt, const Rect& parentRect, Canvas* root, float alpha, bool interactable,
              bool blocks);
    // `ray` is the pointer's ray for a world-space canvas, none for an overlay.
    bool HitTest(const Element& e, const Vector2& screenPoint, const Ray* ray) const;
    GameObject* Raycast(const Vector2& screenPoint) const;
    void RunOnGUI();

    // Each canvas knows its slot, so leaving takes no search; a leaver's slot stays empty until the next
    // sort.
    std::vector<Canvas*> canvases_;
    size_t canvasHoles_ = 0;
    bool canvasesSorted_ = false;
    std::unordered_map<const Transform*, RectTransform*> rects_;
    std::vector<IOnGUI*> guiHandlers_;
    std::vector<IOnGUI*> guiSnapshot_;
    std::vector<HandleId> chain_;
    std::vector<Element> elements_;
    std::vector<Pointer> pointers_;
    std::vector<PointerInput> inputs_;
    uint64_t frame_ = 0;
    uint64_t paintedFrame_ = 0;
    uint64_t canvasSerial_ = 0;
    uint32_t painterId_ = 0;
    bool installed_ = false;
    bool elementsStale_ = true;
    friend class Canvas;
};

// Registers the event system with the world (once; later calls do nothing). Input is installed first so
// that the pointer positions it reads are this frame's.
EventSystem& InstallWidgets();

// The screen centre of the first active user-interface element named `name`, in window pixels with the
// origin at the top-left (for scripted taps); none when no such element is on a canvas.
std::optional<Vector2> UiScreenCentre(std::string_view name);

} // namespace engine
