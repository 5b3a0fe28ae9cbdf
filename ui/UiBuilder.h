#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/widgets/TextLayout.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace pinfolk::ui {

// Where an element sits in its parent: anchors as fractions of the parent, edges as offsets from them
// (canvas units). Stretch({0,0},{1,1}) fills the parent.
struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    engine::Vector2 offsetMin{-50, -50}, offsetMax{50, 50};

    // A box of `size` whose pivot sits at `position` from the anchor point `anchor`.
    static Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    engine::Vector2 pivot = {0.5f, 0.5f});
    static Place Stretch(engine::Vector2 anchorMin = {0, 0}, engine::Vector2 anchorMax = {1, 1},
                         engine::Vector2 inset = {0, 0});
};

// A screen canvas that keeps a 1280 x 720 layout's proportions on any window.
engine::GameObject* ScreenCanvas(std::string name, int sortingOrder);
// A screen canvas that keeps the whole 1280 x 720 layout on screen whatever the window's shape: it follows
// the width of a narrow window and the height of a wide one.
engine::GameObject* ContainedScreenCanvas(std::string name, int sortingOrder);
// An empty element (a panel that only groups others).
engine::GameObject* Group(std::string name, engine::Transform& parent, const Place& place);
engine::Image* Panel(std::string name, engine::Transform& parent, const Place& place,
                     const engine::Color& color);
// Labels take no pointer rays, so they never hide what lies under them.
engine::Text* Label(std::string name, engine::Transform& parent, const Place& place, std::string_view text,
                    int fontSize, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    const engine::Color& color = engine::Color::White());
// A coloured button with a centred caption in a child "Text"; its object carries the name a script taps.
engine::Button* TextButton(std::string name, engine::Transform& parent, const Place& place,
                           std::string_view caption, std::function<void()> onClick,
                           const engine::Color& color = engine::Color::Hex(0x3b6ea5));

// A click that calls `method` of `target` while the target is still there, and does nothing after.
template <class T> std::function<void()> Call(T* target, void (T::*method)()) {
    engine::Ref<T> ref(target);
    return [ref, method] {
        if (T* t = ref.Get()) (t->*method)();
    };
}
// `go`, made inactive: for what is built now and shown later.
engine::GameObject* Hidden(engine::GameObject* go);

} // namespace pinfolk::ui
