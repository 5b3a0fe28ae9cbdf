/*
 * Places an overlay canvas over the screen by writing to its own transforms, and works out its
 * root canvas and the camera that sees it. Enabling, a new render mode and a scaler coming or
 * going all end in FitToScreen. The first fit saves the placement the canvas had, and
 * set_renderMode gives it back on a move into the world. Changes of mode or order also mark the
 * event system's canvas list as unsorted.
 */
#include "engine/widgets/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/widgets/CanvasScaler.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ViewBridge.h"

namespace engine {

void Canvas::set_renderMode(RenderMode mode) {
    if (mode == RenderMode::WorldSpace && renderMode_ != mode && fitted_) {
        transform().set_localPosition(unfitPosition_);
        transform().set_localRotation(unfitRotation_);
        transform().set_localScale(unfitScale_);
        RectTransform& rt = EnsureRectTransform(gameObject());
        rt.set_pivot(unfitPivot_);
        rt.set_sizeDelta(unfitSize_);
        // The next move to overlay then saves the placement of that moment instead of reusing this
        // one.
        fitted_ = false;
    }
    renderMode_ = mode;
    EventSystem::current()->canvasesSorted_ = false;
    if (isActiveAndEnabled()) FitToScreen(Screen::width(), Screen::height());
}

void Canvas::set_sortingOrder(int order) {
    sortingOrder_ = order;
    EventSystem::current()->canvasesSorted_ = false;
}

Camera* Canvas::worldCamera() const {
    // The handle is tested before the pointer is handed out, so a destroyed camera reads as none.
    return Alive(worldCameraId_) ? worldCamera_ : nullptr;
}

void Canvas::set_worldCamera(Camera* camera) {
    worldCamera_ = camera;
    worldCameraId_ = view::CameraHandle(camera);
}

Camera* Canvas::EffectiveCamera() const {
    if (renderMode_ != RenderMode::WorldSpace) return nullptr;
    if (Camera* c = worldCamera()) return c;
    return view::MainCamera();
}

float Canvas::scaleFactor() const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    const Canvas* root = rootCanvas();
    if (root != this) return root ? root->scaleFactor() : 1.0f;
    return transform().localScale().x;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

// Climbs to the top without stopping at the first hit, so the outermost enabled canvas wins and
// disabled ones are passed over. With none above, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

void Canvas::ForceUpdateCanvases() {
    EventSystem::current()->Collect();
}

void Canvas::Awake() {
    EnsureRectTransform(gameObject());
}

void Canvas::OnEnable() {
    RectTransform& rt = EnsureRectTransform(gameObject());
    rt.Attach(this);
    // Must come before the fit below, which reads scaler_. A scaler enabled later attaches itself
    // through AttachScaler.
    if (auto* s = GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled()) scaler_ = s;
    EventSystem::current()->Register(this);
    // The serial only grows, so enabling a canvas again puts it after its equals in sortingOrder.
    enableSerial_ = ++EventSystem::current()->canvasSerial_;
    FitToScreen(Screen::width(), Screen::height());
}

void Canvas::OnDisable() {
    if (auto* rt = GetComponent<RectTransform>()) rt->Detach(this);
    EventSystem::current()->Unregister(this);
}

void Canvas::AttachScaler(CanvasScaler* s) {
    scaler_ = s;
    if (isActiveAndEnabled()) FitToScreen(Screen::width(), Screen::height());
}

void Canvas::DetachScaler(CanvasScaler* s) {
    // A scaler that is not the one in use must not clear the one that is.
    if (scaler_ != s) return;
    scaler_ = nullptr;
    if (isActiveAndEnabled()) FitToScreen(Screen::width(), Screen::height());
}

void Canvas::FitToScreen(int screenWidth, int screenHeight) {
    if (renderMode_ != RenderMode::ScreenSpaceOverlay) return;
    float w = static_cast<float>(std::max(screenWidth, 1)), h = static_cast<float>(std::max(screenHeight, 1));
    float scale = scaler_ ? scaler_->ScaleFor(w, h) : 1.0f;
    // The negated comparison also catches NaN, which would otherwise spread into the scale and
    // size.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    Transform& t = transform();
    // Saved on the first fit only; a later one would overwrite the saved values with fitted ones.
    if (!fitted_) {
        unfitPosition_ = t.localPosition();
        unfitRotation_ = t.localRotation();
        unfitScale_ = t.localScale();
        RectTransform& rt = EnsureRectTransform(gameObject());
        unfitPivot_ = rt.pivot();
        unfitSize_ = rt.sizeDelta();
        fitted_ = true;
    }
    Vector3 centre(w * 0.5f, h * 0.5f, 0.0f);
    if (t.position() != centre) t.set_position(centre);
    if (t.rotation() != Quaternion(1, 0, 0, 0)) t.set_rotation(Quaternion(1, 0, 0, 0));
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3(1, 1, 1);
    // Dividing by the parent's scale cancels it, leaving the canvas at scale in x and y and 1 in
    // z.
    Vector3 local(scale / parentScale.x, scale / parentScale.y, 1.0f / parentScale.z);
    if (t.localScale() != local) t.set_localScale(local);
    RectTransform& rt = EnsureRectTransform(gameObject());
    // A 1600 x 1200 screen at scale 2 gives a size of 800 x 600 units, centred at (800, 600).
    Vector2 size(w / scale, h / scale);
    if (rt.pivot() != Vector2(0.5f, 0.5f)) rt.set_pivot({0.5f, 0.5f});
    if (rt.sizeDelta() != size) rt.set_sizeDelta(size);
}

} // namespace engine
