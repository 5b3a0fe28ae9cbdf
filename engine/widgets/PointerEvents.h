#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// What a pointer event handler is told. Positions are window pixels, origin bottom-left.
struct PointerEventData {
    static constexpr int kMouse = -1; // pointerId of the mouse; touches use their finger ids
    int pointerId = kMouse;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};                // movement since the last frame
    Vector2 pressPosition{0, 0};        // where the pointer went down
    bool dragging = false;              // moved while held
    GameObject* pointerEnter = nullptr; // the object hit now, or none
    GameObject* pointerPress = nullptr; // the object that took the press, or none
};

// Interfaces a component implements to receive pointer events. The object hit is the topmost graphic that
// takes rays; each event goes to the nearest object at or above it with a component that handles it.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A click: the pointer went down and up over the same handler.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Every frame the pointer moves while held, on the handler under the press.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

} // namespace engine
