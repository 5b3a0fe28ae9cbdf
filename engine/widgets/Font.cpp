/*
 * Finds font files through fontconfig, renders their glyphs with FreeType and keeps the bitmaps on
 * shared atlas textures. GetGlyph is the main path: FaceFor picks the family's own face or another
 * that has the character, LoadFace opens it, and the rendered bitmap goes to GlyphAtlas, whose
 * texture and uv end up in the glyph. Faces are cached by character and style, glyphs by size as
 * well. A face is shared between styles and sizes, so its size must be set before each use and a
 * slant removed afterwards.
 */
#include "engine/widgets/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

struct Font::Face {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    bool bold = false;   // the face itself is bold
    bool italic = false; // the face itself is slanted
    // Pixel size last set on the face, 0 before the first. SetSize relies on it to skip work, so
    // no other code may change the face's size.
    int sizeSet = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

FT_Library Library() {
    // Runs once. A failure is remembered as null, so it is logged a single time and LoadFace then
    // returns null for every file. The library is not closed at exit, so faces in static fonts can
    // still be released then.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("FreeType could not be initialised; text is not drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Glyph bitmaps packed in shelves on A8 atlas pages; a full page opens a new one.
class GlyphAtlas {
  public:
    static GlyphAtlas& Get() {
        static GlyphAtlas atlas;
        return atlas;
    }
    // Copies a top-down bitmap into a page; false when it does not fit any page size.
    bool Add(int w, int h, const uint8_t* topDown, int pitch, TextureHandle& texture, Rect& uv) {
        if (w <= 0 || h <= 0) return false;
        if (w + 2 > kSize || h + 2 > kSize) return false;
        // Only the newest page is tried; room left on earlier pages is not used again.
        if (pages_.empty() || !Fit(pages_.back(), w, h)) {
            Page p;
            p.texture = TextureStore::Create(kSize, kSize, TextureFormat::A8, nullptr, TextureFilter::Linear);
            if (!p.texture) return false;
            pages_.push_back(p);
            if (!Fit(pages_.back(), w, h)) return false;
        }
        Page& page = pages_.back();
        int x = page.cursorX, y = page.shelfY;
        // The extra pixel is a gap between neighbours, so that linear filtering at a glyph's edge
        // does not pick up the next glyph.
        page.cursorX += w + 1;
        page.shelfHeight = std::max(page.shelfHeight, h + 1);
        // The store's rows run bottom-up; the glyph's first row is its top.
        scratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int row = 0; row < h; ++row)
            std::copy_n(topDown + static_cast<ptrdiff_t>(row) * pitch, w,
                        scratch_.begin() + static_cast<ptrdiff_t>(h - 1 - row) * w);
        // Shelves fill from the top of the page downwards, in the store's bottom-up rows.
        int storeY = kSize - y - h;
        // For y = 1 and h = 20, storeY is 1024 - 1 - 20 = 1003: the glyph covers store rows 1003
        // to 1022, and row 1023 stays free as a border.
        TextureStore::Update(page.texture, x, storeY, w, h, scratch_.data());
        texture = page.texture;
        uv = {static_cast<float>(x) / kSize, static_cast<float>(storeY) / kSize,
              static_cast<float>(w) / kSize, static_cast<float>(h) / kSize};
        return true;
    }

  private:
    static constexpr int kSize = 1024;
    struct Page {
        TextureHandle texture;
        int cursorX = 1, shelfY = 1, shelfHeight = 0;
    };
    // Also changes the page: when the row is too full it starts a new shelf, whether or not the
    // bitmap then fits. With cursorX at 1000, a width of 30 needs 1031 pixels, so a shelf at 1
    // with height 21 is followed by one at 22.
    static bool Fit(Page& p, int w, int h) {
        if (p.cursorX + w + 1 > kSize) {
            p.shelfY += p.shelfHeight;
            p.cursorX = 1;
            p.shelfHeight = 0;
        }
        return p.shelfY + h + 1 <= kSize && p.cursorX + w + 1 <= kSize;
    }
    std::vector<Page> pages_;
    std::vector<uint8_t> scratch_;
};

bool FontconfigReady() {
    static bool ok = FcInit() == FcTrue;
    return ok;
}

bool ReadMatch(FcPattern* match, char32_t codepoint, std::string& file, int& index, bool& isBold,
               bool& isItalic) {
    FcChar8* path = nullptr;
    FcCharSet* has = nullptr;
    if (codepoint && !(FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                       FcCharSetHasChar(has, codepoint)))
        return false;
    if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch) return false;
    file = reinterpret_cast<const char*>(path);
    int idx = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_INDEX, 0, &idx);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    index = idx;
    isBold = weight >= FC_WEIGHT_DEMIBOLD;
    isItalic = slant != FC_SLANT_ROMAN;
    return true;
}

// The file fontconfig picks for a family and style, optionally one that has `codepoint`.
bool MatchFont(const std::string& family, FontStyle style, char32_t codepoint, std::string& file, int& index,
               bool& isBold, bool& isItalic) {
    if (!FontconfigReady()) return false;
    FcPattern* pat = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    bool wantBold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    bool wantItalic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
    FcPatternAddInteger(pat, FC_WEIGHT, wantBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, wantItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcCharSet* cs = nullptr;
    if (codepoint) {
        cs = FcCharSetCreate();
        FcCharSetAddChar(cs, codepoint);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
    }
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    bool ok = false;
    // FcFontMatch returns the nearest font, not necessarily the family asked for. For a character
    // the whole ranking is needed instead, because the nearest font may lack it.
    if (!codepoint) {
        if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
            ok = ReadMatch(match, 0, file, index, isBold, isItalic);
            FcPatternDestroy(match);
        }
    } else if (FcFontSet* sorted = FcFontSort(nullptr, pat, FcFalse, nullptr, &result)) {
        // Best matches first: the first that really has the character wins.
        for (int i = 0; i < sorted->nfont && !ok; ++i) {
            FcPattern* match = FcFontRenderPrepare(nullptr, pat, sorted->fonts[i]);
            if (!match) continue;
            ok = ReadMatch(match, codepoint, file, index, isBold, isItalic);
            FcPatternDestroy(match);
        }
        FcFontSetDestroy(sorted);
    }
    if (cs) FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return ok;
}

// Packs three fields without overlap: code point in bits 0 to 20, size in 21 to 36, style from 37
// up. The largest code point, 0x10FFFF, needs just 21 bits. Character 65 at size 16 with a style
// value of 0 gives 16 * 2097152 + 65 = 33554497.
uint64_t GlyphKey(char32_t cp, int size, FontStyle style) {
    return (static_cast<uint64_t>(cp) & 0x1FFFFF) | (static_cast<uint64_t>(size & 0xFFFF) << 21) |
           (static_cast<uint64_t>(style) << 37);
}

uint64_t CharKey(char32_t cp, FontStyle style) {
    return (static_cast<uint64_t>(cp) & 0x1FFFFF) | (static_cast<uint64_t>(style) << 21);
}

} // namespace

Font& Font::Default() {
    static Font* font = [] {
        if (Font* f = Find("DejaVu Sans")) return f;
        // Without any font, text still lays out (as empty boxes' advances) and draws nothing.
        static Font none("");
        return &none;
    }();
    return *font;
}

// Returned pointers stay valid as the vector grows, since it holds each font through a unique_ptr.
// A family that fails is not remembered, so asking again searches and logs again.
Font* Font::Find(std::string_view family) {
    static std::vector<std::unique_ptr<Font>> fonts;
    for (auto& f : fonts)
        if (f->family_ == family) return f.get();
    std::unique_ptr<Font> font(new Font(std::string(family)));
    if (!font->PrimaryFace(FontStyle::Normal)) {
        Log::Error("No font found for family " + std::string(family));
        return nullptr;
    }
    fonts.push_back(std::move(font));
    return fonts.back().get();
}

Font::Font(std::string family) : family_(std::move(family)) {}
Font::~Font() = default;

// Styles that resolve to the same file and index share one Face. A family without a bold file can
// thus serve Bold and Normal from the same one, and GetGlyph thickens the outline.
Font::Face* Font::LoadFace(const std::string& file, int index) {
    for (auto& f : faces_)
        if (f->file == file && f->index == index) return f.get();
    FT_Library lib = Library();
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, file.c_str(), index, &face->face) != 0) {
        Log::Error("Could not open font file " + file);
        return nullptr;
    }
    face->file = file;
    face->index = index;
    face->bold = (face->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    face->italic = (face->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    faces_.push_back(std::move(face));
    return faces_.back().get();
}

Font::Face* Font::PrimaryFace(FontStyle style) {
    int s = static_cast<int>(style);
    if (primary_[s]) return primary_[s];
    std::string file;
    int index = 0;
    bool bold = false, italic = false;
    if (!MatchFont(family_, style, 0, file, index, bold, italic)) return nullptr;
    primary_[s] = LoadFace(file, index);
    return primary_[s];
}

Font::Face* Font::FaceFor(char32_t cp, FontStyle style) {
    uint64_t key = CharKey(cp, style);
    if (auto it = faceByChar_.find(key); it != faceByChar_.end()) return it->second;
    Face* chosen = nullptr;
    Face* primary = PrimaryFace(style);
    if (primary && FT_Get_Char_Index(primary->face, cp) != 0) {
        chosen = primary;
    } else {
        std::string file;
        int index = 0;
        bool bold = false, italic = false;
        if (MatchFont(family_, style, cp, file, index, bold, italic)) {
            Face* f = LoadFace(file, index);
            if (f && FT_Get_Char_Index(f->face, cp) != 0) chosen = f;
        }
    }
    // A null is stored too, so a character that no font has is searched for only once per style.
    faceByChar_.emplace(key, chosen);
    return chosen;
}

bool Font::HasCharacter(char32_t cp, FontStyle style) {
    return FaceFor(cp, style) != nullptr;
}

std::string Font::FaceFileFor(char32_t cp, FontStyle style) {
    Face* f = FaceFor(cp, style);
    return f ? f->file : std::string();
}

static void SetSize(Font::Face& f, int px) {
    if (f.sizeSet == px) return;
    FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(px));
    f.sizeSet = px;
}

float Font::Ascender(int px) {
    Face* f = PrimaryFace(FontStyle::Normal);
    // Without a face the three metrics are fixed shares of the size, so layout can go on: at 20 px
    // they are 16, -4 and 24.
    if (!f) return static_cast<float>(px) * 0.8f;
    SetSize(*f, px);
    return static_cast<float>(f->face->size->metrics.ascender) / 64.0f;
}

float Font::Descender(int px) {
    Face* f = PrimaryFace(FontStyle::Normal);
    if (!f) return static_cast<float>(px) * -0.2f;
    SetSize(*f, px);
    return static_cast<float>(f->face->size->metrics.descender) / 64.0f;
}

float Font::LineHeight(int px) {
    Face* f = PrimaryFace(FontStyle::Normal);
    if (!f) return static_cast<float>(px) * 1.2f;
    SetSize(*f, px);
    return static_cast<float>(f->face->size->metrics.height) / 64.0f;
}

const Glyph& Font::GetGlyph(char32_t cp, int px, FontStyle style) {
    assert(px > 0 && "a glyph needs a pixel size above zero");
    // Where asserts are compiled out, a size of 0 or less becomes 1. The upper limit also keeps
    // the size within GlyphKey's 16 bits.
    px = std::clamp(px, 1, 1024);
    uint64_t key = GlyphKey(cp, px, style);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    Face* f = FaceFor(cp, style);
    bool found = f != nullptr;
    if (!f) f = PrimaryFace(style); // draws the face's missing-glyph box
    if (f) {
        SetSize(*f, px);
        bool wantBold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
        bool wantItalic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
        // Styles the face lacks are made from the regular outline: slanted by a shear, thickened.
        if (wantItalic && !f->italic) {
            // Moves each point right by 0.2 of its height: one 10 pixels above the baseline shifts
            // by 2. FreeType applies the transform while loading, so it must be set before
            // FT_Load_Glyph.
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(0.2 * 0x10000), 0, 0x10000};
            FT_Set_Transform(f->face, &shear, nullptr);
        }
        FT_UInt index = found ? FT_Get_Char_Index(f->face, cp) : 0;
        if (FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
            FT_GlyphSlot slot = f->face->glyph;
            if (wantBold && !f->bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                // One 24th of the em: at 48 px the em is 3072 in 64ths of a pixel, so the strength
                // is 128, or 2 pixels. The advance grows by the same amount so that thickened
                // letters do not crowd.
                FT_Pos strength = FT_MulFix(f->face->units_per_EM, f->face->size->metrics.y_scale) / 24;
                FT_Outline_Embolden(&slot->outline, strength);
                slot->advance.x += strength;
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                g.width = static_cast<int>(bm.width);
                g.height = static_cast<int>(bm.rows);
                g.bearingX = slot->bitmap_left;
                g.bearingY = slot->bitmap_top;
                g.advance = static_cast<float>(slot->advance.x) / 64.0f;
                // A space has no pixels but does have an advance, so it keeps its metrics and gets
                // no texture. The same holds for a bitmap that Add turns down.
                if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                    GlyphAtlas::Get().Add(g.width, g.height, bm.buffer, bm.pitch, g.texture, g.uv);
            }
        }
        // The transform stays on the face until it is changed, and other styles may share the
        // face, so leaving it would slant their glyphs too.
        if (wantItalic && !f->italic) FT_Set_Transform(f->face, nullptr, nullptr);
    }
    g.found = found;
    // Failures are cached as well, so a glyph that cannot be loaded is not tried again.
    return glyphs_.emplace(key, g).first->second;
}

} // namespace engine
