#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/widgets/TextLayout.h"

namespace engine {

class Behaviour;

// A behaviour that draws immediate-mode controls derives from this as well and draws in OnGUI, which runs
// once a frame in the render phase, over the canvases, while the behaviour is enabled and active.
class IOnGUI {
  public:
    IOnGUI();
    virtual ~IOnGUI();
    IOnGUI(const IOnGUI&) = delete;
    IOnGUI& operator=(const IOnGUI&) = delete;
    virtual void OnGUI() = 0;

    // ---- used by the widgets module ----
    bool ShouldRun();

  private:
    Behaviour* behaviour_ = nullptr;
    bool resolved_ = false;
};

// The look of an immediate-mode control.
struct GUIStyle {
    int fontSize = 14; // pixels
    Color textColor = Color::White();
    Color background = Color::Clear();
    Color hoverBackground = Color::Clear();  // used by buttons while the mouse is over them
    Color activeBackground = Color::Clear(); // used by buttons while pressed
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
};

// Immediate-mode controls, called from OnGUI. Rectangles are in window pixels with the origin at the
// top-left and y growing downwards.
class GUI {
  public:
    // True in the frame the primary pointer is released over the rectangle after going down over it.
    static bool Button(const Rect& rect, std::string_view text);
    static bool Button(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void Label(const Rect& rect, std::string_view text);
    static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void Box(const Rect& rect, std::string_view text);
    static void Box(const Rect& rect, std::string_view text, const GUIStyle& style);

    // The default looks.
    static GUIStyle& buttonStyle();
    static GUIStyle& labelStyle();
    static GUIStyle& boxStyle();

    // ---- used by the widgets module ----
    // Reads the pointer for this frame's OnGUI calls.
    static void BeginFrame();
    static void EndFrame();
};

} // namespace engine
