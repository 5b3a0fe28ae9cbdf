/*
 * Checks that the text of an input script becomes a list of timed commands, that a malformed
 * script is refused with a usable message, and that key names map to key codes. The parser returns
 * one result holding commands, an error and a line number, and the tests read the error side only
 * after ok() is false. Most cases feed the text directly; one goes through the file reader.
 */
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

namespace engine {
namespace {

TEST(InputScript, ReadsEveryCommand) {
    const InputScript s = ParseInputScript(R"(# opening the map
at 0 tap 10 20

at 0.5 tap-object  Bomb button   # name with spaces
at 1 drag 0 0 100 50 0.25
at 1 key Escape
at 1.5 key a
at 2 hold W 0.75
at 2 scroll -0.2
at 3 screenshot shots/map.png
at 4 quit
at 5 middle-drag 1 2 3 4 0.5
at 5 pinch 640 360 100 300 0.5
)");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 11u);
    using K = InputCommand::Kind;
    const InputCommand& tap = s.commands[0];
    EXPECT_EQ(tap.kind, K::Tap);
    EXPECT_EQ(tap.from, Vector2(10, 20));
    EXPECT_EQ(tap.line, 2);
    EXPECT_EQ(s.commands[1].kind, K::TapObject);
    // The name keeps its inner space but loses the extra space before it and the comment after it.
    EXPECT_EQ(s.commands[1].text, "Bomb button");
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[2].to, Vector2(100, 50));
    EXPECT_FLOAT_EQ(s.commands[2].seconds, 0.25f);
    EXPECT_EQ(s.commands[3].key, KeyCode::Escape);
    EXPECT_EQ(s.commands[4].key, KeyCode::A);
    EXPECT_EQ(s.commands[5].kind, K::Hold);
    EXPECT_EQ(s.commands[5].key, KeyCode::W);
    EXPECT_FLOAT_EQ(s.commands[6].amount, -0.2f);
    EXPECT_EQ(s.commands[7].text, "shots/map.png");
    EXPECT_EQ(s.commands[8].kind, K::Quit);
    EXPECT_EQ(s.commands[9].kind, K::Drag);
    // The prefix of middle-drag leaves the kind as Drag and sets the button to 2; a plain command
    // has button 0.
    EXPECT_EQ(s.commands[9].button, 2);
    EXPECT_EQ(tap.button, 0);
    EXPECT_EQ(s.commands[10].kind, K::Pinch);
    // A pinch reuses the two points: the first pair of numbers goes to from, and its start and end
    // values go to the x and y of to.
    EXPECT_EQ(s.commands[10].from, Vector2(640, 360));
    EXPECT_EQ(s.commands[10].to, Vector2(100, 300));
}

TEST(InputScript, MalformedLinesStopWithTheirLineNumber) {
    struct Case {
        const char* text;
        int line;
        const char* mentions;
    } cases[] = {
        {"at 0 tap 1 2\n\n# c\nat 1 jump 3", 4, "jump"},
        {"at 0 tap 1", 1, "X Y"},
        {"at 0 tap 1 2 3", 1, "X Y"},
        {"at 0 tap 1 2x", 1, "2x"},
        {"at 0 tap nan 2", 1, "nan"},
        {"at -1 quit", 1, "-1"},
        {"at soon quit", 1, "soon"},
        {"tap 1 2", 1, "at"},
        {"at 1", 1, "at TIME"},
        {"at 0 key Hyper", 1, "Hyper"},
        {"at 0 key", 1, "KEY"},
        {"at 0 hold a", 1, "SECONDS"},
        {"at 0 hold a -2", 1, "-2"},
        {"at 0 drag 1 2 3 4", 1, "SECONDS"},
        {"at 0 scroll", 1, "AMOUNT"},
        {"at 0 screenshot shot.bmp", 1, ".png"},
        {"at 0 tap-object", 1, "NAME"},
        {"at 0 wait-object", 1, "NAME"},
        {"at 0 wait-gone", 1, "NAME"},
        {"at 0 quit now", 1, "no arguments"},
        {"at 0 right-tap 1", 1, "'right-tap' takes X Y"},
        {"at 0 middle-key a", 1, "middle-key"},
        {"at 0 right-tap-object Play", 1, "right-tap-object"},
        {"at 0 pinch 1 2 3 4", 1, "FROM TO SECONDS"},
        {"at 0 pinch 1 2 -3 4 1", 1, "-3"},
        {"at 2 tap 1 1\nat 1.5 tap 1 1", 2, "before"},
    };
    for (const Case& c : cases) {
        const InputScript s = ParseInputScript(c.text);
        EXPECT_FALSE(s.ok()) << c.text;
        EXPECT_EQ(s.line, c.line) << c.text;
        EXPECT_NE(s.error.find(c.mentions), std::string::npos) << c.text << " gave: " << s.error;
        // Nothing is kept from a broken script, not even the valid tap that comes before the bad
        // line in the first row.
        EXPECT_TRUE(s.commands.empty());
    }
}

TEST(InputScript, UnreadableFileIsAnErrorWithoutLine) {
    const InputScript s = ReadInputScript("/nonexistent/script.txt");
    EXPECT_FALSE(s.ok());
    // Real lines start at 1, so 0 says that the error belongs to no line.
    EXPECT_EQ(s.line, 0);
}

TEST(KeyNames, LettersInEitherCaseDigitsAndNamedKeys) {
    EXPECT_EQ(KeyCodeFromName("a"), KeyCode::A);
    EXPECT_EQ(KeyCodeFromName("Z"), KeyCode::Z);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("LeftArrow"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyCodeFromName("F12"), KeyCode::F12);
    // A single letter is a key, but a word that is no key name gives an empty result instead of a
    // match on its first letter.
    EXPECT_EQ(KeyCodeFromName("aa"), std::nullopt);
    EXPECT_EQ(KeyCodeName(KeyCode::Escape), "Escape");
}

} // namespace
} // namespace engine
