#include "engine/platform/OverlayUi.h"

#include "engine/core/GameObject.h"
#include "engine/platform/BackKey.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasScaler.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

namespace engine::overlay {
namespace {

GameObject* Element(std::string name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 offsetMin, Vector2 offsetMax) {
    GameObject* go = GameObject::Create(std::move(name), &parent);
    RectTransform& rt = EnsureRectTransform(*go);
    rt.set_anchorMin(anchorMin);
    rt.set_anchorMax(anchorMax);
    rt.set_offsetMin(offsetMin);
    rt.set_offsetMax(offsetMax);
    return go;
}

GameObject* Element(std::string name, Transform& parent, const Box& box) {
    // Turns centre and size into corner offsets from the anchor: offset (0, -40) with size (520,
    // 44) gives (-260, -62) to (260, -18).
    const Vector2 min = box.offset - box.size * 0.5f;
    return Element(std::move(name), parent, box.anchor, box.anchor, min, min + box.size);
}

} // namespace

GameObject* Canvas(std::string name, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    EnsureRectTransform(*go);
    // The namespace is needed because this function's own name hides the component class.
    go->AddComponent<engine::Canvas>()->set_sortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // 0 fits the width and 1 the height. A 1024 x 768 window has aspect 1.33, below 1.78, so it
    // scales by 1024 / 1280 = 0.8 and shows 960 units of height, more than the 720 needed.
    scaler->matchWidthOrHeight = Screen::aspect() < 1280.0f / 720.0f ? 0.0f : 1.0f;
    go->AddComponent<BackKeyPump>()->FitLayout();
    return go;
}

Image* Shade(std::string name, Transform& parent, const Color& color) {
    auto* image = Element(std::move(name), parent, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    image->set_color(color);
    return image;
}

Image* Panel(std::string name, Transform& parent, const Box& box, const Color& color) {
    auto* image = Element(std::move(name), parent, box)->AddComponent<Image>();
    image->set_color(color);
    return image;
}

Text* Label(std::string name, Transform& parent, const Box& box, std::string_view text, int fontSize,
            const Color& color, TextAnchor alignment) {
    auto* label = Element(std::move(name), parent, box)->AddComponent<Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    label->set_alignment(alignment);
    label->set_color(color);
    // Lets a press pass through the text to whatever lies beneath it.
    label->set_raycastTarget(false);
    return label;
}

Button* TextButton(std::string name, Transform& parent, const Box& box, std::string_view caption,
                   std::function<void()> onClick, const Color& color) {
    Image* face = Panel(std::move(name), parent, box, color);
    // The button sits on the panel itself, so the object found under `name` is the one that takes
    // the press; its caption is a child called "Text".
    auto* button = face->gameObject().AddComponent<Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    auto* label = Element("Text", face->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Text>();
    label->set_text(caption);
    label->set_fontSize(24);
    label->set_color(Color::White());
    label->set_alignment(TextAnchor::MiddleCenter);
    label->set_raycastTarget(false);
    return button;
}

void BackKeyPump::Update() {
    // Called for its effect alone; the result is dropped.
    BackKey::Pressed();
    FitLayout();
}

void BackKeyPump::FitLayout() {
    if (auto* scaler = GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = Screen::aspect() < 1280.0f / 720.0f ? 0.0f : 1.0f;
}

} // namespace engine::overlay
