#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

// The root of a tree of user-interface elements. A canvas below another canvas is laid out and drawn as
// part of its root canvas. Overlay canvases are drawn over world-space ones; within each kind a higher
// sortingOrder is drawn later (on top), equal orders in the order they were enabled.
class Canvas final : public Behaviour {
  public:
    enum class RenderMode {
        ScreenSpaceOverlay, // over every camera's picture, in screen pixels divided by the scale factor
        WorldSpace,         // a flat panel in the scene: its own Transform places it, a camera sees it
    };

    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order);
    // The camera that sees a world-space canvas and turns pointer positions into rays; none means the
    // main camera.
    Camera* worldCamera() const;
    void set_worldCamera(Camera* camera);
    // Screen pixels per canvas unit: the scaler's, or 1 (world-space canvases are always 1).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

    // Lays out every enabled canvas now (they are laid out every frame anyway).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- used by the widgets module ----
    // Fits an overlay root canvas to the screen; world-space canvases keep their Transform and size.
    void FitToScreen(int screenWidth, int screenHeight);
    void AttachScaler(CanvasScaler* s);
    void DetachScaler(CanvasScaler* s);
    uint64_t enableSerial() const { return enableSerial_; }
    // The camera to use: worldCamera, else the main camera; none for overlay canvases.
    Camera* EffectiveCamera() const;

  private:
    friend class EventSystem;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    Camera* worldCamera_ = nullptr;
    HandleId worldCameraId_;
    CanvasScaler* scaler_ = nullptr;
    uint64_t enableSerial_ = 0;
    int eventSlot_ = -1; // in the event system's canvas list, while registered
    // The Transform as it was before the screen first placed it, given back when the canvas moves into
    // the world.
    bool fitted_ = false;
    Vector3 unfitPosition_{0, 0, 0}, unfitScale_{1, 1, 1};
    Quaternion unfitRotation_{1, 0, 0, 0};
    Vector2 unfitPivot_{0.5f, 0.5f}, unfitSize_{100, 100};
};

} // namespace engine
