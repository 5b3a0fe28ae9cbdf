/*
 * Draws immediate-mode controls and works out button clicks from one pointer snapshot per frame.
 * BeginFrame must run before any control, since it sets the window height and mouse state that the
 * controls read through State(). Each control then adds its background and its text to the shared
 * DrawList2D, converting from top-left to bottom-left coordinates on the way. Text layouts are
 * cached between frames, and EndFrame drops the stale ones and forgets a finished press.
 */
#include "engine/widgets/GUI.h"

#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Screen.h"
#include "engine/widgets/EventSystem.h"

namespace engine {

namespace {

struct GuiState {
    Vector2 mouse{0, 0}; // top-left origin
    // Where the current press began. The far-off value means no press, as no ordinary control
    // rectangle reaches it.
    Vector2 pressAt{-1e9f, -1e9f};
    bool down = false, held = false, up = false;
    float screenHeight = 0;
    uint64_t frame = 0;
    struct Cached {
        TextLayoutResult layout;
        // The frame that last drew this layout; EndFrame evicts by it.
        uint64_t used = 0;
    };
    std::unordered_map<std::string, Cached> texts;
    // Scratch buffer for the cache key, kept here so its storage is reused from one text to the
    // next.
    std::string key;
};

GuiState& State() {
    static GuiState s;
    return s;
}

// The right and far y edges are excluded, so a point on the border of two touching rectangles hits
// just one of them.
bool Inside(const Rect& r, const Vector2& p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Flips y. In a window 600 high, a rectangle at y 10 with height 30 gets y 600 - 10 - 30 = 560.
Rect ToScreen(const Rect& r) {
    return {r.x, State().screenHeight - r.y - r.height, r.width, r.height};
}

// The key holds what affects the layout: text, font size, extents, alignment and wrap. Position
// and colour are applied while drawing, so the same text in two places or two colours shares one
// layout. A new style field that changes the layout must be added to the key as well.
void DrawText(const Rect& r, std::string_view text, const GUIStyle& style) {
    if (text.empty() || style.textColor.a <= 0) return;
    GuiState& s = State();
    s.key.assign(text);
    s.key.push_back('\0');
    s.key.append(std::to_string(style.fontSize)).push_back(',');
    s.key.append(std::to_string(r.width)).push_back(',');
    s.key.append(std::to_string(r.height)).push_back(',');
    s.key.push_back(static_cast<char>('a' + static_cast<int>(style.alignment)));
    s.key.push_back(style.wrap == HorizontalWrapMode::Wrap ? 'w' : 'o');
    auto it = s.texts.find(s.key);
    if (it == s.texts.end()) {
        TextSettings settings;
        settings.fontSize = style.fontSize;
        settings.alignment = style.alignment;
        settings.wrap = style.wrap;
        settings.extents = {r.width, r.height};
        // The entry is created first so that LayoutText fills the cached result in place.
        it = s.texts.emplace(s.key, GuiState::Cached{}).first;
        LayoutText(text, settings, it->second.layout);
    }
    it->second.used = s.frame;
    Rect sr = ToScreen(r);
    DrawList2D& list = DrawList2D::Get();
    for (const PlacedGlyph& g : it->second.layout.glyphs) {
        Color c = g.color ? *g.color : style.textColor;
        // A glyph with its own colour still fades with the style's alpha.
        c.a *= style.textColor.a;
        list.AddImage({sr.x + g.rect.x, sr.y + g.rect.y, g.rect.width, g.rect.height}, g.texture, g.uv, c);
    }
}

void DrawBackground(const Rect& r, const Color& c) {
    if (c.a > 0 && r.width > 0 && r.height > 0) DrawList2D::Get().AddRect(ToScreen(r), c);
}

} // namespace

IOnGUI::IOnGUI() {
    EventSystem::current()->Register(this);
}
IOnGUI::~IOnGUI() {
    EventSystem::current()->Unregister(this);
}

// The cast is made on the first call and not in the constructor, where the derived object does not
// exist yet. An object that is no Behaviour has nothing to disable it, so it runs.
bool IOnGUI::ShouldRun() {
    if (!resolved_) {
        behaviour_ = dynamic_cast<Behaviour*>(this);
        resolved_ = true;
    }
    return !behaviour_ || behaviour_->isActiveAndEnabled();
}

// One shared instance, returned by reference: a change made by a caller shows in later buttons
// drawn without a style of their own.
GUIStyle& GUI::buttonStyle() {
    static GUIStyle s = [] {
        GUIStyle g;
        g.background = {0.30f, 0.30f, 0.30f, 0.85f};
        g.hoverBackground = {0.40f, 0.40f, 0.40f, 0.90f};
        g.activeBackground = {0.20f, 0.20f, 0.20f, 0.95f};
        g.alignment = TextAnchor::MiddleCenter;
        return g;
    }();
    return s;
}

GUIStyle& GUI::labelStyle() {
    static GUIStyle s;
    return s;
}

GUIStyle& GUI::boxStyle() {
    static GUIStyle s = [] {
        GUIStyle g;
        g.background = {0.10f, 0.10f, 0.10f, 0.50f};
        g.alignment = TextAnchor::UpperCenter;
        return g;
    }();
    return s;
}

void GUI::BeginFrame() {
    GuiState& s = State();
    ++s.frame;
    s.screenHeight = static_cast<float>(Screen::height());
    Vector3 m = Input::mousePosition();
    s.mouse = {m.x, s.screenHeight - m.y};
    s.down = Input::GetMouseButtonDown(0);
    s.held = Input::GetMouseButton(0);
    s.up = Input::GetMouseButtonUp(0);
    if (s.down) s.pressAt = s.mouse;
}

void GUI::EndFrame() {
    GuiState& s = State();
    // A layout last used in frame 10 survives the end of frame 11 and goes at the end of frame 12,
    // so text drawn every frame is not laid out again.
    std::erase_if(s.texts, [&](const auto& kv) { return kv.second.used + 1 < s.frame; });
    // Cleared here and not in BeginFrame, because buttons still compare the press position during
    // the release frame.
    if (s.up) s.pressAt = {-1e9f, -1e9f};
}

bool GUI::Button(const Rect& rect, std::string_view text) {
    return Button(rect, text, buttonStyle());
}

// Keeps no state per button: a click is a release with both the press position and the current
// position inside the rectangle. Dragging off and back on before release still counts. A rectangle
// that moves during the press is tested where it is now.
bool GUI::Button(const Rect& rect, std::string_view text, const GUIStyle& style) {
    GuiState& s = State();
    bool over = Inside(rect, s.mouse);
    bool pressedHere = Inside(rect, s.pressAt);
    Color bg = style.background;
    if (over && pressedHere && s.held && style.activeBackground.a > 0)
        bg = style.activeBackground;
    else if (over && style.hoverBackground.a > 0)
        bg = style.hoverBackground;
    DrawBackground(rect, bg);
    DrawText(rect, text, style);
    return s.up && over && pressedHere;
}

void GUI::Label(const Rect& rect, std::string_view text) {
    Label(rect, text, labelStyle());
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    DrawBackground(rect, style.background);
    DrawText(rect, text, style);
}

void GUI::Box(const Rect& rect, std::string_view text) {
    Box(rect, text, boxStyle());
}

void GUI::Box(const Rect& rect, std::string_view text, const GUIStyle& style) {
    DrawBackground(rect, style.background);
    DrawText(rect, text, style);
}

} // namespace engine
