/*
 * Checks that the shipped biomes.toml parses into a complete catalog and that damaged copies are
 * refused with a message naming the fault. The damaged copies are made from the shipped text by a
 * single replacement each, so the tests depend on the exact wording of that file as well as on its
 * values. A refused parse gives an empty optional and leaves its messages in an error list that
 * the caller owns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/BiomeData.h"

namespace pinfolk {
namespace {

// A file that cannot be opened gives an empty string here, so the failure first shows in the
// caller's checks.
std::string Shipped() {
    std::ifstream in(std::string(PINFOLK_CONTENT_DIR) + "/biomes.toml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the first occurrence only, so a pattern shared by several biomes changes the one that
// comes first in the file. A pattern that is absent fails the test by name and leaves the text as
// it was.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(BiomeDataTest, TheShippedFileHasEveryStyleAndBiome) {
    std::vector<std::string> errors;
    const std::optional<BiomeCatalog> catalog = ParseBiomes(Shipped(), "biomes.toml", errors);
    ASSERT_TRUE(catalog) << (errors.empty() ? "" : errors[0]);
    for (int i = 0; i < kBiomeCount; ++i) {
        const BiomeLook& b = catalog->look(static_cast<TerrainBiome>(i));
        EXPECT_FALSE(b.props.empty()) << i;
        EXPECT_FALSE(b.obstacles.empty()) << i;
        EXPECT_GT(b.fogEnd, b.fogStart) << i;
    }
    // Each biome looks like itself: no two share their sky's horizon and their ground style's land.
    for (int i = 0; i < kBiomeCount; ++i)
        for (int j = i + 1; j < kBiomeCount; ++j) {
            // Sharing a horizon or a land colour alone is allowed; a pair fails only when both are
            // equal.
            const auto a = static_cast<TerrainBiome>(i), b = static_cast<TerrainBiome>(j);
            EXPECT_FALSE(catalog->look(a).skyHorizon == catalog->look(b).skyHorizon &&
                         catalog->style(a).land == catalog->style(b).land)
                << i << " and " << j;
        }
}

// A broken file names the file, the entry and the field, and nothing loads.
TEST(BiomeDataTest, ABrokenFileNamesWhatIsWrong) {
    const std::string good = Shipped();
    // Renaming one section must raise two complaints, the unknown name and the missing one, so the
    // same broken text appears twice with different expectations.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {Replaced(good, "[style.4]", "[style.9]"), "[style.9]: ground styles are numbered 0 to 4"},
        {Replaced(good, "[style.4]", "[style.9]"), "[style.4]: missing"},
        {Replaced(good, "[biome.Rocky]", "[biome.Hell]"), "[biome.Hell]: not a biome"},
        {Replaced(good, "[biome.Rocky]", "[biome.Hell]"), "[biome.Rocky]: missing"},
        {Replaced(good, "props = [\"pine\", \"pine\", \"round\", \"bush\"]", "props = [\"palm\"]"),
         "[biome.Forest] props: expected one of pine"},
        {Replaced(good, "fog_end = 800.0", "fog_end = 200.0"),
         "[biome.Forest] fog_end: must be beyond fog_start"},
        {Replaced(good, "obstacle_count = 7", "obstacle_count = 70"), "[biome.Forest] obstacle_count"},
        {Replaced(good, "land = \"#5e8a45\"", "land = \"green\""), "[style.0] land"},
        {Replaced(good, "clouds = 14", "clouds = 14\nclods = 3"), "[biome.Forest] clods"},
        {Replaced(good, "prop_colors = [\"#1e6b27\", \"#2d7a33\", \"#24602a\"]", "prop_colors = []"),
         "[biome.Forest] prop_colors: needs at least one colour"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseBiomes(c.text, "biomes.toml", errors)) << c.expected;
        bool found = false;
        // The expected message may stand anywhere in the list, but it must start with the file
        // name.
        for (const std::string& e : errors)
            found = found || (e.find("biomes.toml: ") == 0 && e.find(c.expected) != std::string::npos);
        EXPECT_TRUE(found) << c.expected << "\n  first: " << (errors.empty() ? "none" : errors[0]);
    }
    std::vector<std::string> errors;
    EXPECT_FALSE(LoadBiomes("/nonexistent-dir", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("biomes.toml"), std::string::npos);
}

} // namespace
} // namespace pinfolk
