/*
 * Tests text layout on its own, without a world, canvas or renderer being set up. A small helper
 * runs a string through LayoutText, and the checks look at glyph counts, positions, colours and
 * line counts. Sizes depend on the font faces installed, so they are compared with tolerances or
 * with another layout rather than with exact numbers. The glyph count doubles as a probe for tag
 * parsing, because a tag that is not accepted shows up as extra glyphs.
 */
#include <gtest/gtest.h>

#include "engine/widgets/Font.h"
#include "engine/widgets/TextLayout.h"

namespace engine {
namespace {

TextLayoutResult Lay(std::string_view text, TextSettings s = {}) {
    TextLayoutResult r;
    LayoutText(text, s, r);
    return r;
}

TEST(TextLayout, AGlyphRunHasWidthAndInk) {
    TextLayoutResult r = Lay("Gold 120");
    EXPECT_GT(r.width, 0.0f);
    EXPECT_GT(r.height, 0.0f);
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_EQ(r.glyphs.size(), 7u); // the space has no ink
    EXPECT_EQ(r.missingGlyphs, 0);
    for (const PlacedGlyph& g : r.glyphs) {
        EXPECT_TRUE(g.texture);
        EXPECT_GT(g.rect.width, 0.0f);
        EXPECT_GT(g.uv.width, 0.0f);
    }
    // Twice the size, about twice the width.
    TextSettings big;
    big.fontSize = 28;
    // The ratio is allowed to stray by 0.15, as glyph widths need not scale exactly.
    EXPECT_NEAR(Lay("Gold 120", big).width / r.width, 2.0f, 0.15f);
}

TEST(TextLayout, ChineseFallsBackToAFaceThatHasIt) {
    Font& font = Font::Default();
    std::string latin = font.FaceFileFor(U'A');
    std::string cjk = font.FaceFileFor(U'关');
    // An empty file name means that no face offers the character. This stops the test with a clear
    // message before the weaker checks below.
    ASSERT_FALSE(cjk.empty()) << "no installed face has the character";
    EXPECT_NE(cjk, latin);
    EXPECT_TRUE(font.HasCharacter(U'卡'));
    TextLayoutResult r = Lay("关卡22");
    EXPECT_EQ(r.missingGlyphs, 0);
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_EQ(r.glyphs[0].codepoint, U'关');
    EXPECT_GT(r.glyphs[0].rect.width, 0.0f);
    // The last Chinese glyph must end before the first digit begins, give or take one pixel, so
    // advances from two different faces still line up.
    EXPECT_LT(r.glyphs[1].rect.xMax(), r.glyphs[2].rect.xMin() + 1.0f);
}

TEST(TextLayout, RichTextTags) {
    TextLayoutResult plain = Lay("ab");
    struct Case {
        const char* text;
        size_t glyphs;
        bool coloured;
    };
    const Case cases[] = {
        {"<b>ab</b>", 2, false},
        {"<i>ab</i>", 2, false},
        {"<color=#ff000080>ab</color>", 2, true},
        {"<color=red>ab</color>", 2, true},
        {"<size=40>ab</size>", 2, false},
        {"<u>ab</u>", 9, false},               // unknown tag: shown as typed
        {"<color=nope>ab</color>", 22, false}, // bad value: both tags shown
        {"a<b", 3, false},                     // no closing bracket
    };
    // Rejected tags count character by character: "<u>ab</u>" gives 3 + 2 + 4 = 9 glyphs and the
    // bad colour 12 + 2 + 8 = 22. Glyph 0 has a colour of its own only if a colour tag was
    // accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayoutResult r = Lay(c.text);
        ASSERT_EQ(r.glyphs.size(), c.glyphs);
        EXPECT_EQ(r.glyphs[0].color.has_value(), c.coloured);
    }
    // The last two hex digits are alpha: 80 is 128, hence 128 / 255.
    EXPECT_EQ(*Lay("<color=#ff000080>a</color>").glyphs[0].color, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_GT(Lay("<size=40>ab</size>").height, plain.height * 2);
    EXPECT_GT(Lay("<b>ab</b>").width, plain.width);
    // Without rich text the tags are plain characters.
    TextSettings raw;
    raw.richText = false;
    EXPECT_EQ(Lay("<b>a</b>", raw).glyphs.size(), 8u);
}

TEST(TextLayout, WrapsAtSpacesAndAligns) {
    TextSettings s;
    s.extents = {60, 200};
    // The limit of 60 applies to the width of the widest line, so the text has to break at least
    // twice.
    TextLayoutResult wrapped = Lay("one two three four", s);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, 60.0f);
    s.wrap = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("one two three four", s).lineCount, 1);
    // The settings still say Overflow here, so this second line comes from the newline and not
    // from wrapping.
    EXPECT_EQ(Lay("one\ntwo", s).lineCount, 2);

    TextSettings right;
    right.extents = {300, 100};
    right.alignment = TextAnchor::LowerRight;
    TextLayoutResult r = Lay("End", right);
    // Glyph rectangles have y pointing up from the bottom of the extents. Lower right therefore
    // means xMax near 300 and yMin near 0, and upper left means yMax near 100.
    EXPECT_NEAR(r.glyphs.back().rect.xMax(), 300.0f, 3.0f);
    EXPECT_LT(r.glyphs.back().rect.yMin(), 10.0f);
    right.alignment = TextAnchor::UpperLeft;
    r = Lay("End", right);
    EXPECT_LT(r.glyphs.front().rect.xMin(), 3.0f);
    EXPECT_GT(r.glyphs.front().rect.yMax(), 90.0f);
}

TEST(TextLayout, BadBytesAndUnknownCharactersStillLayOut) {
    // The literal is split because a hex escape takes as many hex digits as follow, and "b" is
    // one. The bytes 0xff and 0xfe cannot occur in UTF-8; how many glyphs they yield is left open,
    // but "a" and "b" must remain.
    TextLayoutResult r = Lay(std::string_view("a\xff\xfe"
                                              "b",
                                              4));
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_GE(r.glyphs.size(), 2u);
    EXPECT_GT(r.width, 0.0f);
}

} // namespace
} // namespace engine
