/*
 * Turns a string with optional style tags into positioned glyphs. LayoutText decodes the text into
 * styled characters, measures them, splits them into lines and places each line by the alignment.
 * Fonts are asked for glyphs in screen pixels, while widths, heights and positions are in canvas
 * units with y pointing up from the rectangle's lower-left corner. Nothing is kept between calls
 * except what the font itself holds.
 */
#include "engine/widgets/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// One visible or spacing character with the style in force where it stood. An empty colour means
// that no colour tag applied.
struct Styled {
    char32_t cp;
    FontStyle style;
    int size;
    std::optional<Color> color;
    float advance = 0; // canvas units
};

// Decodes one UTF-8 sequence at `i`; invalid or truncated sequences read as U+FFFD, one byte consumed.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The high bits of the first byte give the length. A stray continuation byte gives 0 and is
    // rejected.
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the first byte. For C3 A9 the length is 2 and the mask 0x1F,
    // leaving 3; the second byte adds 0x29, so the result is 3 * 64 + 41 = 0xE9.
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 would decode to 0, below the two-byte minimum of 0x80),
    // surrogates and values past the Unicode range.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(len);
    return cp;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays in the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
    TagKind kind;
    FontStyle style;
    int size;
    std::optional<Color> color;
};

} // namespace

// Accepts #RRGGBB, #RRGGBBAA or a lower-case name, each with or without quotes. Anything else
// gives no colour, which makes the caller treat the tag as plain text.
std::optional<Color> ParseTagColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        // k steps over digit pairs after the '#'. In #ff8000, k = 2 reads "80" and stores 128 /
        // 255 in the green channel. With six digits alpha keeps its 1.
        for (size_t k = 0; k + 1 < v.size(); k += 2) {
            int hi = HexDigit(v[k + 1]), lo = HexDigit(v[k + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    struct Named {
        std::string_view name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {
        {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},    {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},   {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff},
        {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xffa500},
        {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0},  {"teal", 0x008080},
        {"white", 0xffffff},  {"yellow", 0xffff00},
    };
    for (const Named& n : kNames)
        if (n.name == v) return Color::Hex(n.rgb);
    return std::nullopt;
}

void LayoutText(std::string_view text, const TextSettings& settings, TextLayoutResult& out) {
    // The result is reset first, so a caller can reuse the same object.
    out.glyphs.clear();
    out.width = out.height = 0;
    out.lineCount = 0;
    out.missingGlyphs = 0;
    Font& font = settings.font ? *settings.font : Font::Default();
    float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    auto pixels = [&](int size) {
        // Glyphs are requested at their on-screen size to stay sharp: size 14 at 1.5 pixels per
        // unit asks for 21 pixels. Dividing by ppu later brings the measures back to canvas units.
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * ppu)));
    };
    int baseSize = std::max(1, settings.fontSize);

    // 1. Characters with their styles, tags removed.
    std::vector<Styled> chars;
    // Each character uses at least one byte, so this is enough room.
    chars.reserve(text.size());
    std::vector<OpenTag> open;
    FontStyle style = FontStyle::Normal;
    int size = baseSize;
    std::optional<Color> color;
    // Rebuilds the current style from the tags still open. Bold and italic combine as bits, while
    // the innermost size or colour wins. Starting over each time lets tags close in any order.
    auto restore = [&] {
        style = FontStyle::Normal;
        size = baseSize;
        color.reset();
        for (const OpenTag& t : open) {
            if (t.kind == TagKind::Bold) style = static_cast<FontStyle>(static_cast<int>(style) | 1);
            if (t.kind == TagKind::Italic) style = static_cast<FontStyle>(static_cast<int>(style) | 2);
            if (t.kind == TagKind::Size) size = t.size;
            if (t.kind == TagKind::Color) color = t.color;
        }
    };
    // Tries to read a tag at the '<'. On false neither the open tags nor `next` have changed, and
    // the caller shows the '<' as an ordinary character.
    auto tryTag = [&](size_t at, size_t& next) {
        size_t close = text.find('>', at);
        if (close == std::string_view::npos) return false;
        std::string_view body = text.substr(at + 1, close - at - 1);
        bool closing = !body.empty() && body[0] == '/';
        if (closing) body.remove_prefix(1);
        std::string_view name = body, value;
        if (size_t eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
        }
        OpenTag tag{};
        if (name == "b" && value.empty()) {
            tag.kind = TagKind::Bold;
        } else if (name == "i" && value.empty()) {
            tag.kind = TagKind::Italic;
        } else if (name == "color" && (closing ? value.empty() : !value.empty())) {
            tag.kind = TagKind::Color;
            if (!closing) {
                tag.color = ParseTagColor(value);
                if (!tag.color) return false;
            }
        } else if (name == "size" && (closing ? value.empty() : !value.empty())) {
            tag.kind = TagKind::Size;
            if (!closing) {
                std::string_view v = Unquote(value);
                int n = 0;
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                // The whole value must be a positive number, so "12px" is refused. The size is
                // then capped at 1000.
                if (ec != std::errc() || p != v.data() + v.size() || n <= 0) return false;
                tag.size = std::min(n, 1000);
            }
        } else {
            return false;
        }
        if (closing) {
            // A closing tag ends the innermost open tag of its own kind, even if others were
            // opened after it: in <b><i>x</b>y, the y stays italic. With none open it is plain
            // text.
            auto it = std::find_if(open.rbegin(), open.rend(),
                                   [&](const OpenTag& t) { return t.kind == tag.kind; });
            if (it == open.rend()) return false;
            // A reverse iterator's base() is one past its element, hence the step before
            // converting it.
            open.erase(std::next(it).base());
        } else {
            open.push_back(tag);
        }
        restore();
        next = close + 1;
        return true;
    };
    for (size_t i = 0; i < text.size();) {
        if (settings.richText && text[i] == '<') {
            size_t next = i;
            if (tryTag(i, next)) {
                i = next;
                continue;
            }
        }
        char32_t cp = DecodeUtf8(text, i);
        // Dropped so that "\r\n" makes a single line break.
        if (cp == '\r') continue;
        chars.push_back({cp, style, size, color});
    }

    // 2. Advances.
    for (Styled& c : chars) {
        if (c.cp == '\n') continue;
        // A tab is measured as a space and takes four times its advance.
        const Glyph& g = font.GetGlyph(c.cp == '\t' ? U' ' : c.cp, pixels(c.size), c.style);
        c.advance = g.advance / ppu * (c.cp == '\t' ? 4.0f : 1.0f);
        if (!g.found && c.cp != '\t') ++out.missingGlyphs;
    }

    // 3. Lines: [begin, end) ranges; spaces at a wrap point are dropped.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    // With no width to wrap at, lines break only at newlines.
    bool wrap = settings.wrap == HorizontalWrapMode::Wrap && settings.extents.x > 0;
    size_t begin = 0;
    float width = 0;
    // SIZE_MAX means no space seen yet on this line.
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t cp = chars[i].cp;
        if (cp == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        bool space = cp == ' ' || cp == '\t';
        // A space never starts a new line; it may run past the edge. i > begin puts at least one
        // character on each wrapped line, even in a rectangle narrower than a glyph. The small
        // margin absorbs rounding errors in the summed widths.
        if (wrap && !space && i > begin && width + chars[i].advance > settings.extents.x + 1e-3f) {
            // Breaks at the last space, or inside the word when there is none. With advances of 10
            // and a width of 40, "aa bb" overflows at the last b: the first line is "aa", and the
            // next starts at the first b.
            size_t cut = lastSpace != SIZE_MAX ? lastSpace : i;
            float w = 0;
            for (size_t k = begin; k < cut; ++k)
                w += chars[k].advance;
            lines.push_back({begin, cut, w});
            begin = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            while (begin < i && (chars[begin].cp == ' ' || chars[begin].cp == '\t'))
                ++begin;
            // The part of the word already passed moves to the new line, so its width is counted
            // again here.
            width = 0;
            for (size_t k = begin; k < i; ++k)
                width += chars[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (space) lastSpace = i;
        width += chars[i].advance;
    }
    // Added unconditionally: empty text still has one line, and text ending in a newline gets an
    // empty last one.
    lines.push_back({begin, chars.size(), width});

    // 4. Vertical metrics per line, then placement.
    struct Metrics {
        float ascender, height;
    };
    std::vector<Metrics> metrics(lines.size());
    float total = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        int biggest = 0;
        for (size_t k = lines[l].begin; k < lines[l].end; ++k)
            biggest = std::max(biggest, chars[k].size);
        // An empty line has no characters to take a height from, so it uses the size of the
        // character before it, or the base size at the start of the text.
        if (biggest == 0) biggest = l > 0 && lines[l].begin > 0 ? chars[lines[l].begin - 1].size : baseSize;
        int px = pixels(biggest);
        metrics[l].ascender = font.Ascender(px) / ppu;
        // Line spacing scales only the height, so the distance from a line's top to its baseline
        // is unaffected.
        metrics[l].height = font.LineHeight(px) / ppu * settings.lineSpacing;
        total += metrics[l].height;
    }
    // Trailing spaces do not count towards a line's width when it is aligned.
    for (Line& line : lines) {
        // Only the width shrinks; the range still holds the spaces, which draw nothing.
        size_t e = line.end;
        while (e > line.begin && (chars[e - 1].cp == ' ' || chars[e - 1].cp == '\t'))
            line.width -= chars[--e].advance;
    }

    // Alignment values run row by row, three to a row: 5 gives column 2 and row 1, right-aligned
    // and vertically centred.
    int column = static_cast<int>(settings.alignment) % 3;
    int row = static_cast<int>(settings.alignment) / 3;
    // The y of the block's upper edge. For a height of 100 and 40 of text it is 100, 70 or 40 for
    // upper, middle and lower. Text taller than the rectangle is not cut: 140 in the middle row
    // starts at 120 and sticks out by 20 at both ends.
    float top = row == 0 ? settings.extents.y : row == 1 ? (settings.extents.y + total) * 0.5f : total;
    float cursorY = top;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = column == 0   ? 0.0f
                  : column == 1 ? (settings.extents.x - line.width) * 0.5f
                                : settings.extents.x - line.width;
        float baseline = cursorY - metrics[l].ascender;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Styled& c = chars[k];
            if (c.cp != ' ' && c.cp != '\t') {
                const Glyph& g = font.GetGlyph(c.cp, pixels(c.size), c.style);
                // A glyph without a texture draws nothing but still moves x on by its advance.
                if (g.texture) {
                    PlacedGlyph pg;
                    // bearingY measures from the baseline to the glyph's top, so subtracting the
                    // height gives its bottom edge. A bearing of 10 and a height of 12 put it 2
                    // pixels below the baseline.
                    pg.rect = {x + static_cast<float>(g.bearingX) / ppu,
                               baseline + static_cast<float>(g.bearingY - g.height) / ppu,
                               static_cast<float>(g.width) / ppu, static_cast<float>(g.height) / ppu};
                    pg.uv = g.uv;
                    pg.texture = g.texture;
                    pg.color = c.color;
                    pg.codepoint = c.cp;
                    out.glyphs.push_back(pg);
                }
            }
            x += c.advance;
        }
        // The widest line after trimming, which preferredWidth returns.
        out.width = std::max(out.width, line.width);
        cursorY -= metrics[l].height;
    }
    out.height = total;
    out.lineCount = static_cast<int>(lines.size());
}

} // namespace engine
