/*
 * Holds a label's settings, caches the layout made from them and paints its glyphs. Setters only
 * mark the layout dirty; LayoutText runs at the next call to Layout, which Paint makes with the
 * painter's rectangle and scale. The preferred sizes are measured separately and leave the cache
 * alone.
 */
#include "engine/widgets/Text.h"

#include <algorithm>

#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiPainter.h"

namespace engine {

Text::Text() {
    // Colour is read in Paint and is not part of the layout, so setting it does not mark the label
    // dirty.
    set_color({0.196f, 0.196f, 0.196f, 1});
}

void Text::set_text(std::string_view t) {
    if (text_ == t) return;
    text_.assign(t);
    dirty_ = true;
}
void Text::set_fontSize(int size) {
    size = std::max(1, size);
    if (fontSize_ == size) return;
    fontSize_ = size;
    dirty_ = true;
}
void Text::set_alignment(TextAnchor a) {
    if (alignment_ == a) return;
    alignment_ = a;
    dirty_ = true;
}
void Text::set_supportRichText(bool v) {
    if (richText_ == v) return;
    richText_ = v;
    dirty_ = true;
}
void Text::set_horizontalOverflow(HorizontalWrapMode m) {
    if (wrap_ == m) return;
    wrap_ = m;
    dirty_ = true;
}
void Text::set_lineSpacing(float v) {
    if (lineSpacing_ == v) return;
    lineSpacing_ = v;
    dirty_ = true;
}
void Text::set_font(Font* f) {
    if (font_ == f) return;
    font_ = f;
    dirty_ = true;
}

TextSettings Text::Settings(const Vector2& extents, float pixelsPerUnit) const {
    TextSettings s;
    s.font = font_;
    s.fontSize = fontSize_;
    s.alignment = alignment_;
    s.wrap = wrap_;
    s.richText = richText_;
    s.lineSpacing = lineSpacing_;
    s.extents = extents;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

const TextLayoutResult& Text::Layout() {
    Canvas* c = canvas();
    // Off a canvas there is no scale to ask for, so one pixel per unit is assumed.
    return Layout(rectTransform().rect().size(), c ? c->scaleFactor() : 1.0f);
}

const TextLayoutResult& Text::Layout(const Vector2& extents, float ppu) {
    // The size and scale of the last layout are compared here because they change without going
    // through a setter. The returned reference is to the shared cache: a later call with other
    // arguments overwrites its contents.
    if (dirty_ || extents != laidExtents_ || ppu != laidPixelsPerUnit_) {
        LayoutText(text_, Settings(extents, ppu), layout_);
        laidExtents_ = extents;
        laidPixelsPerUnit_ = ppu;
        dirty_ = false;
    }
    return layout_;
}

float Text::preferredWidth() {
    TextSettings s = Settings({0, 0}, 1.0f);
    // Without wrapping, lines break only at newlines, and the width is that of the widest one.
    s.wrap = HorizontalWrapMode::Overflow;
    TextLayoutResult r;
    LayoutText(text_, s, r);
    return r.width;
}

float Text::preferredHeight() {
    // Wraps at the element's current width, so that width must be settled before the height is
    // asked for. The zero height does not affect the measured result.
    TextSettings s = Settings({rectTransform().rect().width, 0}, 1.0f);
    TextLayoutResult r;
    LayoutText(text_, s, r);
    return r.height;
}

void Text::Paint(UiPainter& painter, float alpha) {
    if (text_.empty()) return;
    const TextLayoutResult& layout = Layout(painter.elementRect().size(), painter.pixelsPerUnit());
    Vector2 origin = painter.elementRect().min();
    for (const PlacedGlyph& g : layout.glyphs) {
        Color c = DrawColor(g.color ? *g.color : color(), alpha);
        if (g.color) c.a *= color().a; // a coloured run still fades with its label
        // Glyph positions start at the rectangle's lower-left corner. The shift is made on a copy,
        // because the cached layout is painted again later.
        Rect r = g.rect;
        r.x += origin.x;
        r.y += origin.y;
        painter.AddQuad(r, g.uv, g.texture, c);
    }
}

} // namespace engine
