/*
 * Builds user interface objects in code, so that callers get a finished element from one call.
 * Elements placed under a parent go through Element, which creates the object and copies the four
 * vectors of a Place into its RectTransform; Panel, Label and TextButton then add widgets on top.
 * Canvases are made without a parent and scale their content from a 1280 x 720 reference. A
 * contained canvas also carries a small behaviour that keeps choosing which side of the window the
 * scale follows.
 */
#include "ui/UiBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasScaler.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

namespace pinfolk::ui {
namespace {

engine::GameObject* Element(std::string name, engine::Transform& parent, const Place& place) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent);
    engine::RectTransform& rt = engine::EnsureRectTransform(*go);
    rt.set_anchorMin(place.anchorMin);
    rt.set_anchorMax(place.anchorMax);
    rt.set_offsetMin(place.offsetMin);
    rt.set_offsetMax(place.offsetMax);
    return go;
}

class ContainLayout final : public engine::Behaviour {
  public:
    void Update() override {
        // Runs on each update, so a resized window is followed. The reference aspect is about
        // 1.78: a 1024 x 768 window (1.33) gives 0, matching the width, so the scale is 0.8 and
        // the layout takes 576 of the 768 pixels of height. A 2.33 window gives 1 and matches the
        // height, leaving spare room at the sides.
        if (auto* scaler = GetComponent<engine::CanvasScaler>())
            scaler->matchWidthOrHeight = engine::Screen::aspect() < 1280.0f / 720.0f ? 0.0f : 1.0f;
    }
};

} // namespace

Place Place::At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                engine::Vector2 pivot) {
    Place p;
    p.anchorMin = p.anchorMax = anchor;
    // The pivot is used only here, to find the lower corner; it is not kept in the Place. With
    // position {0, 100}, size {200, 50} and pivot {0.5, 0.5}, offsetMin is {-100, 75} and
    // offsetMax {100, 125}.
    p.offsetMin = position - size * pivot;
    p.offsetMax = p.offsetMin + size;
    return p;
}

Place Place::Stretch(engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 inset) {
    Place p;
    p.anchorMin = anchorMin;
    p.anchorMax = anchorMax;
    p.offsetMin = inset;
    // Negated because this offset is measured from anchorMax: an inset of {10, 10} moves both
    // corners 10 units inwards, while a negative inset would make the element larger than its
    // anchor area.
    p.offsetMax = -inset;
    return p;
}

engine::GameObject* ScreenCanvas(std::string name, int sortingOrder) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name));
    engine::EnsureRectTransform(*go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->set_sortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    return go;
}

engine::GameObject* ContainedScreenCanvas(std::string name, int sortingOrder) {
    engine::GameObject* go = ScreenCanvas(std::move(name), sortingOrder);
    // ContainLayout looks up the scaler on its own object, so it must be added after ScreenCanvas
    // has made one. The direct call replaces the 0.5 match at once instead of leaving it until the
    // first engine update.
    go->AddComponent<ContainLayout>()->Update();
    return go;
}

engine::GameObject* Hidden(engine::GameObject* go) {
    go->SetActive(false);
    return go;
}

engine::GameObject* Group(std::string name, engine::Transform& parent, const Place& place) {
    return Element(std::move(name), parent, place);
}

engine::Image* Panel(std::string name, engine::Transform& parent, const Place& place,
                     const engine::Color& color) {
    engine::GameObject* go = Element(std::move(name), parent, place);
    auto* image = go->AddComponent<engine::Image>();
    image->set_color(color);
    return image;
}

engine::Text* Label(std::string name, engine::Transform& parent, const Place& place, std::string_view text,
                    int fontSize, engine::TextAnchor alignment, const engine::Color& color) {
    engine::GameObject* go = Element(std::move(name), parent, place);
    auto* label = go->AddComponent<engine::Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    label->set_alignment(alignment);
    label->set_color(color);
    label->set_raycastTarget(false);
    return label;
}

engine::Button* TextButton(std::string name, engine::Transform& parent, const Place& place,
                           std::string_view caption, std::function<void()> onClick,
                           const engine::Color& color) {
    engine::Image* face = Panel(std::move(name), parent, place, color);
    auto* button = face->gameObject().AddComponent<engine::Button>();
    // An empty function is not registered, since calling an empty std::function throws; such a
    // button simply has no listener.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // The caption covers the whole face, but as it is no raycast target the pointer still reaches
    // the face image beneath it.
    Label("Text", face->transform(), Place::Stretch(), caption, 24);
    return button;
}

} // namespace pinfolk::ui
