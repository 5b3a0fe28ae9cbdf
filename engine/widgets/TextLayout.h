#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/widgets/Font.h"

namespace engine {

// Where a text block sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };

struct TextSettings {
    Font* font = nullptr; // none: the default font
    int fontSize = 14;    // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
    bool richText = true;       // read <b>, <i>, <color=...>, <size=N> as tags
    float lineSpacing = 1.0f;   // multiple of the line height
    Vector2 extents{0, 0};      // the rectangle's size, canvas units
    float pixelsPerUnit = 1.0f; // glyphs are rasterised at fontSize × this, then scaled back
};

// One glyph quad, in canvas units relative to the rectangle's lower-left corner.
struct PlacedGlyph {
    Rect rect;
    Rect uv;
    TextureHandle texture;
    std::optional<Color> color; // from a colour tag; none takes the text's colour
    char32_t codepoint = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs; // glyphs with ink only
    float width = 0;                 // widest line, canvas units
    float height = 0;                // all lines, canvas units
    int lineCount = 0;
    int missingGlyphs = 0; // characters no face could draw
};

// Lays out UTF-8 text (invalid bytes read as U+FFFD). Lines break at '\n' and, when wrapping, at spaces
// (a word longer than the line breaks where it must). Unknown or malformed tags are shown as text.
void LayoutText(std::string_view text, const TextSettings& settings, TextLayoutResult& out);

// A colour by name as the colour tag takes it ("red", "white", ...) or as "#rrggbb" / "#rrggbbaa".
std::optional<Color> ParseTagColor(std::string_view value);

} // namespace engine
