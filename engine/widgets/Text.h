#pragma once
#include <string>
#include <string_view>

#include "engine/widgets/Graphic.h"
#include "engine/widgets/TextLayout.h"

namespace engine {

// A label: text in the element's rectangle, laid out again only when something it depends on changed.
class Text final : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void set_text(std::string_view t);
    int fontSize() const { return fontSize_; }
    void set_fontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor a);
    bool supportRichText() const { return richText_; }
    void set_supportRichText(bool v);
    HorizontalWrapMode horizontalOverflow() const { return wrap_; }
    void set_horizontalOverflow(HorizontalWrapMode m);
    float lineSpacing() const { return lineSpacing_; }
    void set_lineSpacing(float v);
    // Text is never resized to fit: this stays false.
    bool resizeTextForBestFit() const { return false; }
    Font& font() const { return font_ ? *font_ : Font::Default(); }
    void set_font(Font* f);

    // Size of the text laid out without wrapping, canvas units.
    float preferredWidth();
    float preferredHeight();
    // The current layout in the element's rectangle.
    const TextLayoutResult& Layout();
    // The layout in a rectangle of that size, at that many screen pixels per canvas unit.
    const TextLayoutResult& Layout(const Vector2& extents, float pixelsPerUnit);

    Text();
    void Paint(UiPainter& painter, float alpha) override;

  private:
    TextSettings Settings(const Vector2& extents, float pixelsPerUnit) const;

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
    float lineSpacing_ = 1.0f;
    Font* font_ = nullptr;

    TextLayoutResult layout_;
    bool dirty_ = true;
    Vector2 laidExtents_{-1, -1};
    float laidPixelsPerUnit_ = 0;
};

} // namespace engine
