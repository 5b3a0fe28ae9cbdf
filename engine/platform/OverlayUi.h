#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/widgets/TextLayout.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

// The platform stand-ins' own screens, drawn over the game: a few builders for their elements.
namespace engine::overlay {

// A box of `size` centred `offset` from the anchor point `anchor` of the parent (canvas units).
struct Box {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 offset{0, 0};
    Vector2 size{100, 100};
};

// A screen canvas over everything the game draws that keeps a whole 1280 x 720 layout on screen whatever the
// window's shape: it follows the width of a narrow window and the height of a wide one.
GameObject* Canvas(std::string name, int sortingOrder);
// Fills the parent.
Image* Shade(std::string name, Transform& parent, const Color& color);
Image* Panel(std::string name, Transform& parent, const Box& box, const Color& color);
Text* Label(std::string name, Transform& parent, const Box& box, std::string_view text, int fontSize,
            const Color& color, TextAnchor alignment = TextAnchor::MiddleCenter);
Button* TextButton(std::string name, Transform& parent, const Box& box, std::string_view caption,
                   std::function<void()> onClick, const Color& color);

// Keeps the back key reaching the top screen while a screen of the stand-ins is up, and the layout on screen.
class BackKeyPump final : public Behaviour {
  public:
    void Update() override;
    void FitLayout();
};

} // namespace engine::overlay
