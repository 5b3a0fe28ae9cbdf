/*
 * Tests the reading of the troop list from TOML text into a catalogue with a grid position and
 * troops in file order. One small valid text is the base: it is parsed as it stands, then changed
 * in one place per case to provoke a particular error. Failures come back as an empty result plus
 * messages in `errors`. The last test loads the game's own list and pins the entries that other
 * code picks out by index.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/TroopData.h"

namespace pinfolk {
namespace {

const char* kGood = R"(
[grid]
position = [-100.0, 3.0, 0.5]

[[troop]]
unit = "GoldMiner"
cost = 45
build_time = 6.0
tab = "Melee"
unlock_level = 0
label = "Miner"
colour = "#d9a441"

[[troop]]
unit = "Wizard"
cost = 100
build_time = 11
tab = "Misc"
unlock_level = 6
label = "Wizard"
colour = "#6A4C9C"
)";

TEST(TroopDataTest, ReadsTheTroopsInIndexOrder) {
    std::vector<std::string> errors;
    auto catalog = ParseTroopData(kGood, "troops.toml", errors);
    // The message is only evaluated when the assertion fails, so an empty `errors` does no harm on
    // success.
    ASSERT_TRUE(catalog) << errors.front();
    EXPECT_EQ(catalog->gridPosition, (engine::Vector3{-100, 3, 0.5f}));
    ASSERT_EQ(catalog->troops.size(), 2u);
    EXPECT_EQ(catalog->troops[1].unit, UnitType::Wizard);
    EXPECT_EQ(catalog->troops[1].cost, 100);
    // The text has 11 without a decimal point; a whole number is accepted where a fraction is
    // allowed.
    EXPECT_FLOAT_EQ(catalog->troops[1].buildTime, 11.0f);
    EXPECT_EQ(catalog->troops[1].tab, TroopTab::Misc);
    EXPECT_EQ(catalog->troops[1].unlockLevel, 6);
    EXPECT_EQ(catalog->troops[1].label, "Wizard");
    EXPECT_NEAR(catalog->troops[1].colour.r, 0x6a / 255.0f, 1e-6f);
}

TEST(TroopDataTest, AWrongValueIsNamedByFileEntryAndField) {
    // `from` is text to find in kGood, `to` its replacement, and `message` the beginning of the
    // first error expected.
    struct Case {
        std::string from, to, message;
    };
    // Troops are numbered from 0 in messages, so "troop 1" is the wizard, the second entry. An
    // added empty entry is therefore troop 2, and its first complaint is the missing unit.
    const Case cases[] = {
        {"unit = \"Wizard\"", "unit = \"Wizzard\"", "troops.toml: troop 1 unit: not the name of a unit type"},
        {"unit = \"Wizard\"", "unit = \"Random\"", "troops.toml: troop 1 unit: not the name of a unit type"},
        {"cost = 100", "cost = -1", "troops.toml: troop 1 cost: expected a whole number from 0"},
        {"cost = 100", "cost = 1.5", "troops.toml: troop 1 cost: expected a whole number"},
        {"cost = 100\n", "", "troops.toml: troop 1 cost: missing"},
        {"build_time = 11", "build_time = -2", "troops.toml: troop 1 build_time: expected a number from 0"},
        {"tab = \"Misc\"", "tab = \"Magic\"", "troops.toml: troop 1 tab: expected one of Melee"},
        {"unlock_level = 6", "unlock_level = \"6\"",
         "troops.toml: troop 1 unlock_level: expected a whole number"},
        {"label = \"Wizard\"", "label = \"\"",
         "troops.toml: troop 1 label: expected a text that is not empty"},
        {"colour = \"#6A4C9C\"", "colour = \"purple\"", "troops.toml: troop 1 colour: expected a colour"},
        {"colour = \"#6A4C9C\"", "colour = \"#6A4C9C\"\nspeed = 3",
         "troops.toml: troop 1 speed: not a field"},
        {"position = [-100.0, 3.0, 0.5]", "position = [1, 2]",
         "troops.toml: [grid] position: expected three numbers"},
        {"[grid]\nposition = [-100.0, 3.0, 0.5]", "", "troops.toml: [grid]: missing"},
        {"colour = \"#6A4C9C\"", "colour = \"#6A4C9C\"\n[[troop]]\n", "troops.toml: troop 2 unit: missing"},
        {"[grid]", "title = 3\n[grid]", "troops.toml: title: not a table of this file"},
        {"unit = \"GoldMiner\"", "unit = \"GoldMiner", "troops.toml:6:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = kGood;
        // Takes the last match, so text found in both troops would be changed in the second one.
        const size_t at = text.rfind(c.from);
        // Catches a case whose `from` no longer occurs in kGood; replacing at npos would throw.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseTroopData(text, "troops.toml", errors));
        ASSERT_FALSE(errors.empty());
        // rfind with position 0 only matches at the very start, so this is a prefix test and the
        // message may go on with more detail.
        EXPECT_EQ(errors.front().rfind(c.message, 0), 0u) << errors.front();
    }
}

TEST(TroopDataTest, NoTroopsOrNoFileIsAnError) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseTroopData("[grid]\nposition = [0, 0, 0]\n", "troops.toml", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "troops.toml: [[troop]]: expected at least one troop");
    // Emptied so that the next size check counts only the load error.
    errors.clear();
    EXPECT_FALSE(LoadTroopData("/nonexistent/troops.toml", errors));
    ASSERT_EQ(errors.size(), 1u);
    // The message gives the file name alone, without the directories in front of it.
    EXPECT_EQ(errors[0].rfind("troops.toml: cannot be read", 0), 0u);
}

TEST(TroopDataTest, TheGamesTroopListReads) {
    std::vector<std::string> errors;
    // The content directory is fixed when the test is built, so this reads the real list.
    // Reordering that file fails here before it shifts the indices used elsewhere.
    auto catalog = LoadTroopData(std::filesystem::path(PINFOLK_CONTENT_DIR) / "troops.toml", errors);
    ASSERT_TRUE(catalog) << errors.front();
    // The first battle trains gold miners (troop 0) and soldiers (troop 1); the bar hides troops 8 and 9 up
    // to level 9, and the start selection, 14, is past the list.
    ASSERT_EQ(catalog->troops.size(), 14u);
    EXPECT_EQ(catalog->troops[0].unit, UnitType::GoldMiner);
    EXPECT_EQ(catalog->troops[1].unit, UnitType::UnarmedKnight);
    EXPECT_GE(catalog->troops[8].unlockLevel, 10);
    EXPECT_GE(catalog->troops[9].unlockLevel, 10);
    // The builder places troop 9 at 1.7 times its template, the size the enemy gives its cavalry.
    EXPECT_EQ(catalog->troops[9].unit, UnitType::Cavalry);
}

} // namespace
} // namespace pinfolk
