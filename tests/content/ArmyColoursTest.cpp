/*
 * Loads the shipped army colours and feeds broken texts to the parser, expecting it to refuse them
 * and to say which entry and field is at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ArmyColours.h"

namespace pinfolk {
namespace {

TEST(ArmyColours, ShippedFileLoadsAtLeastTwoColours) {
    // Registration must succeed before the list is read, since indexing an empty list is
    // undefined.
    ASSERT_TRUE(RegisterArmyColours());
    EXPECT_GE(ArmyColours().size(), 2u);
    EXPECT_EQ(ArmyColours()[0].name, "Red");
}

TEST(ArmyColours, BadFilesNameWhatIsWrong) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[[colour]]\nname = \"Red\"\nbody = \"#ff0000\"\nsword = \"#ff0000\"\n",
         "colours.toml: [[colour]]: expected 2 to 16 colours, so that the two armies can differ"},
        {"[[colour]]\nname = \"Red\"\nbody = \"red\"\nsword = \"#ff0000\"\n[[colour]]\nname = \"Blue\"\nbody "
         "= "
         "\"#0000ff\"\nsword = \"#0000ff\"\n",
         "colours.toml: colour 0 body"},
        {"[[colour]]\nname = \"Red\"\nbody = \"#ff0000\"\nsword = \"#ff0000\"\nshade = 2\n[[colour]]\nname = "
         "\"Blue\"\nbody = \"#0000ff\"\nsword = \"#0000ff\"\n",
         "colours.toml: colour 0 shade"},
        {"[tint]\n", "colours.toml: [[colour]]: expected 2 to 16 colours"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseArmyColours(c.text, "colours.toml", errors)) << c.text;
        bool found = false;
        // Each expected text is only the start of a message, and it may be any of those reported.
        // The first case has a single colour, one short of the minimum of two; the last has none,
        // under an unknown table.
        for (const std::string& line : errors)
            found = found || line.rfind(c.error, 0) == 0;
        EXPECT_TRUE(found) << c.text
                           << (errors.empty() ? std::string(" gave nothing") : " gave: " + errors[0]);
    }
}

} // namespace
} // namespace pinfolk
