#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine {

// Regular, bold, italic or both.
enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// A rasterised glyph in a glyph atlas. Metrics are in pixels at the size it was made for.
struct Glyph {
    TextureHandle texture; // none for a glyph without ink (a space)
    Rect uv;
    int width = 0, height = 0;      // bitmap size
    int bearingX = 0, bearingY = 0; // from the pen position to the bitmap's left edge and top edge (up)
    float advance = 0;              // pen movement
    bool found = false;             // false: no face has this character; the replacement box is drawn
};

// A font family found through fontconfig, drawn with FreeType. Characters the family lacks come from the
// first face that fontconfig reports as having them (for instance a face for Chinese characters beside a
// Latin one). Glyphs are rasterised on first use into shared atlas textures.
class Font {
  public:
    // The game's font: "DejaVu Sans" (a font without faces, which draws nothing, when none is installed).
    static Font& Default();
    // A family by name, loaded once; none (and one logged line) when fontconfig knows no font at all.
    static Font* Find(std::string_view family);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& family() const { return family_; }
    // The glyph of a character at a pixel size (> 0).
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize, FontStyle style = FontStyle::Normal);
    // Whether the family or a fallback face has the character.
    bool HasCharacter(char32_t codepoint, FontStyle style = FontStyle::Normal);
    // The file of the face that draws the character; empty when none does.
    std::string FaceFileFor(char32_t codepoint, FontStyle style = FontStyle::Normal);
    // Vertical metrics of the primary face, in pixels at that size (descender is negative).
    float Ascender(int pixelSize);
    float Descender(int pixelSize);
    float LineHeight(int pixelSize);

    struct Face;

  private:
    explicit Font(std::string family);
    Face* FaceFor(char32_t codepoint, FontStyle style);
    Face* PrimaryFace(FontStyle style);
    Face* LoadFace(const std::string& file, int index);

    std::string family_;
    std::vector<std::unique_ptr<Face>> faces_;
    Face* primary_[4] = {};
    std::unordered_map<uint64_t, Face*> faceByChar_; // (style, codepoint)
    std::unordered_map<uint64_t, Glyph> glyphs_;     // (face, style, size, codepoint)
};

} // namespace engine
