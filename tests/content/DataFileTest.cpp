/*
 * Checks the typed field reads on TOML snippets by comparing whole error messages, so a change of
 * wording breaks these tests. Parse turns a snippet into a table, and ErrorOf runs one read on it
 * through a FieldReader and hands back the message, if there is one. A failed read adds a line to
 * the caller's error list, which is why several reads can share one reader and be judged together
 * at the end. The last test covers reading from disk.
 */
#include <gtest/gtest.h>

#include "content/DataFile.h"

namespace pinfolk {
namespace {

// Text that does not parse marks the test as failed and gives an empty table, so the caller can
// carry on without touching an empty optional.
toml::table Parse(std::string_view text) {
    std::vector<std::string> errors;
    std::optional<toml::table> table = ParseDataFile(text, "t.toml", errors);
    EXPECT_TRUE(table) << (errors.empty() ? "" : errors.front());
    return table ? *table : toml::table{};
}

// The one line a read of `field` in `text` reports, or "" when it reads cleanly.
template <class Read> std::string ErrorOf(std::string_view text, Read read) {
    const toml::table table = Parse(text);
    std::vector<std::string> errors;
    FieldReader in(table, "t.toml: [e]", errors);
    read(in);
    // One faulty field must give one line, not a chain of follow-up complaints.
    EXPECT_LE(errors.size(), 1u);
    return errors.empty() ? "" : errors.front();
}

TEST(FieldReader, EveryNumberHasBothBoundsAndTheMessageNamesThem) {
    struct Case {
        const char* value;
        const char* error; // "" when accepted
    };
    const std::string number = "t.toml: [e] x: expected a number from 0 to 10";
    const std::string above = "t.toml: [e] x: expected a number above 0 and at most 10";
    const std::string whole = "t.toml: [e] x: expected a whole number from -2 to 5";
    // The "n" only marks a value as refused; the loop looks at whether the string is empty and
    // then compares with the full message. Both ends of the range are accepted. TOML allows inf
    // and nan as floats, so they reach the range check, and since nan compares false with
    // everything, a check that only asks "below 0 or above 10" would let it through.
    for (const auto& [value, error] : std::initializer_list<Case>{{"0", ""},
                                                                  {"10", ""},
                                                                  {"10.001", "n"},
                                                                  {"-0.5", "n"},
                                                                  {"1e308", "n"},
                                                                  {"inf", "n"},
                                                                  {"nan", "n"},
                                                                  {"\"3\"", "n"},
                                                                  {"true", "n"}}) {
        SCOPED_TRACE(value);
        const std::string text = std::string("x = ") + value;
        EXPECT_EQ(ErrorOf(text, [](FieldReader& in) { in.Number("x", 0, 10); }), *error ? number : "");
    }
    // Here the lower bound is excluded: 0 is refused, while 1e-9 below is accepted, however small
    // it is.
    EXPECT_EQ(ErrorOf("x = 0", [](FieldReader& in) { in.NumberAbove("x", 0, 10); }), above);
    EXPECT_EQ(ErrorOf("x = 1e308", [](FieldReader& in) { in.NumberAbove("x", 0, 10); }), above);
    EXPECT_EQ(ErrorOf("x = 1e-9", [](FieldReader& in) { in.NumberAbove("x", 0, 10); }), "");
    // The last value is the largest signed 64-bit integer. Cut down to 32 bits it would become -1,
    // which lies within -2 to 5, so the range must be judged on the full value.
    for (const char* bad : {"x = 6", "x = -3", "x = 2.5", "x = 9223372036854775807"})
        EXPECT_EQ(ErrorOf(bad, [](FieldReader& in) { in.Integer("x", -2, 5); }), whole) << bad;
    EXPECT_EQ(ErrorOf("x = [1, 2, 1e9]", [](FieldReader& in) { in.Vector("x", 100); }),
              "t.toml: [e] x: expected three numbers [x, y, z], each from -100 to 100");
    EXPECT_EQ(ErrorOf("x = [1, 200]", [](FieldReader& in) { in.Numbers("x", 0, 100); }),
              "t.toml: [e] x: expected a list of numbers, each from 0 to 100");
}

TEST(FieldReader, TypedValuesAndTheirMessages) {
    EXPECT_EQ(ErrorOf("", [](FieldReader& in) { in.Bool("x"); }), "t.toml: [e] x: missing");
    EXPECT_EQ(ErrorOf("x = 1", [](FieldReader& in) { in.Bool("x"); }),
              "t.toml: [e] x: expected true or false");
    EXPECT_EQ(ErrorOf("x = \"\"", [](FieldReader& in) { in.Text("x"); }),
              "t.toml: [e] x: expected a text that is not empty");
    // Eight digits carry an alpha part, which is refused unless the caller asks for it, as the
    // Colour call with true does further down.
    EXPECT_EQ(ErrorOf("x = \"#a0522d80\"", [](FieldReader& in) { in.Colour("x"); }),
              "t.toml: [e] x: expected a colour such as \"#a0522d\", not \"#a0522d80\"");
    EXPECT_EQ(ErrorOf("x = \"b\"",
                      [](FieldReader& in) {
                          in.Choice<int>("x", {{"a", 1}, {"c", 3}});
                      }),
              "t.toml: [e] x: expected one of a, c, not \"b\"");

    const toml::table table = Parse("c = \"#ff000080\"\nk = \"c\"\nagent = { r = 2.5 }");
    std::vector<std::string> errors;
    FieldReader in(table, "t.toml: [e]", errors);
    const engine::Color c = in.Colour("c", true);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // The alpha digits 80 are hexadecimal for 128, so the channel is 128 / 255, about 0.502.
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(in.Choice<int>("k", {{"a", 1}, {"c", 3}}), 3);
    EXPECT_FLOAT_EQ(in.Number("agent.r", 0, 5), 2.5f);
    EXPECT_TRUE(errors.empty());
}

TEST(FieldReader, FieldsNobodyReadAreNamed) {
    const toml::table table = Parse("a = 1\nb = 2\nagent = { r = 1, q = 2 }\nlook = { h = 1 }");
    std::vector<std::string> errors;
    FieldReader in(table, "t.toml: [e]", errors);
    // The reads have to come before ReportUnknown, because a field counts as known only once it
    // has been read.
    in.Integer("a", 0, 5);
    in.Number("agent.r", 0, 5);
    in.ReportUnknown();
    // Since agent.r was read, the agent table is searched and its unread q is named by its path.
    // Nothing inside look was read, so the table is named once as a whole and look.h is not
    // listed. The lines come in key order.
    const std::vector<std::string> want = {"t.toml: [e] agent.q: not a field of this entry",
                                           "t.toml: [e] b: not a field of this entry",
                                           "t.toml: [e] look: not a field of this entry"};
    EXPECT_EQ(errors, want);
}

TEST(DataFile, ADirectoryOrAMissingFileCannotBeRead) {
    std::vector<std::string> errors;
    // A directory is a case of its own because some platforms let it be opened like a file and
    // fail only on reading.
    EXPECT_FALSE(ReadDataFile(std::filesystem::temp_directory_path(), errors));
    EXPECT_FALSE(ReadDataFile("/nonexistent/units.toml", errors));
    ASSERT_EQ(errors.size(), 2u);
    // The directory's message comes first, so index 1 belongs to the missing file. Searching
    // backwards from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(errors[1].rfind("units.toml: cannot be read", 0), 0u);
}

} // namespace
} // namespace pinfolk
