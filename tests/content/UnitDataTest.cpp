/*
 * Tests the parser of the unit data on the shipped units.toml and on damaged variants of it. The
 * damaged ones mostly start from MinimalFile, which is cut from the shipped text; WithLines or
 * Replace puts the fault in, ErrorsOf parses the result and HasLine looks for the wanted message.
 * The ShippedUnitData tests share one catalogue per suite, so they must only read it. The helpers
 * that return a value use EXPECT because gtest's fatal assertions work only in functions returning
 * void.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/UnitData.h"

namespace pinfolk {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(PINFOLK_SOURCE_DIR) / "content/data/units.toml";

// A file that cannot be opened gives an empty text and no error here; MinimalFile notices it,
// because it then finds no [Knight].
std::string ShippedText() {
    std::ifstream in(kShipped);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped [defaults] and a bare entry for every unit type: the smallest file that loads.
std::string MinimalFile() {
    const std::string shipped = ShippedText();
    // The cut is right only while [Knight] is the first entry of units.toml: an entry placed
    // before it would be carried over whole and then appear a second time in the loop below. The
    // newline ties the match to the start of a line, and the closing bracket keeps [KnightGrey]
    // from matching.
    const size_t knight = shipped.find("\n[Knight]");
    EXPECT_NE(knight, std::string::npos);
    // Everything before the first entry, minus its closing comment line.
    std::string text = shipped.substr(0, shipped.rfind("\n#", knight));
    // The cut stops just before a newline, so the last kept line has lost its own; with it
    // restored, a pattern such as "\nlives = 100\n" matches even on that line.
    text += "\n";
    for (UnitType type : UnitTypesWithTemplates())
        text += "\n[" + std::string(UnitTypeName(type)) + "]\n";
    return text;
}

// Inserts lines right below an entry's header.
std::string WithLines(std::string text, const std::string& entry, const std::string& lines) {
    // The closing bracket and newline are part of the pattern, so that "Giant" does not hit
    // [GiantB] and the insertion point after the match is the start of the next line.
    const std::string header = "\n[" + entry + "]\n";
    const size_t at = text.find(header);
    EXPECT_NE(at, std::string::npos) << entry;
    return text.insert(at + header.size(), lines + "\n");
}

// Changes only the first match, so `from` must be long enough to single out the intended place.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Also expects that no catalogue comes back: a fault that is reported but still yields data fails
// the calling test. The name passed in is the prefix the wanted messages start with.
std::vector<std::string> ErrorsOf(const std::string& text) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseUnitData(text, "units.toml", errors).has_value());
    return errors;
}

// A substring is enough, so a wanted message may stop short of the full line, as the weapon case
// does after the first three names of the list.
bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines)
        if (line.find(wanted) != std::string::npos) return true;
    return false;
}

// Used for the output of failed assertions, to show every error the parser gave next to the one
// that was wanted.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// The shipped file, loaded once; a test that reads it stops when it does not load.
class ShippedUnitData : public ::testing::Test {
  protected:
    // The result is only stored here. SetUp asserts it ahead of each test, where a fatal failure
    // skips the test body and prints the collected errors.
    static void SetUpTestSuite() { catalog = LoadUnitData(kShipped, errors); }
    void SetUp() override { ASSERT_TRUE(catalog) << Joined(errors); }
    // Static because gtest creates a new fixture object for each test, while the load happens once
    // for the suite.
    static inline std::optional<UnitCatalog> catalog;
    static inline std::vector<std::string> errors;
};

TEST_F(ShippedUnitData, LoadsWithAnEntryForEveryTemplatedType) {
    // An exact count: adding an entry to units.toml or removing one means changing this number
    // too.
    EXPECT_EQ(catalog->units.size(), 66u);
    for (UnitType type : UnitTypesWithTemplates())
        EXPECT_TRUE(catalog->Find(type)) << UnitTypeName(type);
    // Random is a value of the enum but not a unit with data; WholeFileProblems checks that an
    // entry of that name is refused.
    EXPECT_FALSE(catalog->Find(UnitType::Random));

    const UnitData& wizard = *catalog->Find(UnitType::Wizard);
    EXPECT_TRUE(wizard.wizard);
    EXPECT_EQ(wizard.skeleton, "Skeleton");
    EXPECT_GT(wizard.skeletonAmount, 0);
    EXPECT_GT(wizard.newSkeletonsWaitTime, 0.0f);
    EXPECT_TRUE(wizard.Clip("Spawning"));

    // Ranged units stand off: their reach is well beyond a swordsman's.
    EXPECT_GT(catalog->Find(UnitType::Archer)->stoppingDistance,
              3.0f * catalog->Find(UnitType::Knight)->stoppingDistance);
    EXPECT_TRUE(catalog->Find(UnitType::GoldMiner)->goldCollector);
    EXPECT_EQ(catalog->Find(UnitType::Archer)->look.weapon, WeaponKind::Bow);
    EXPECT_EQ(catalog->Find(UnitType::Cavalry)->look.mount, MountKind::Horse);
}

TEST_F(ShippedUnitData, BasesAndDefaultsFillWhatAnEntryLeavesOut) {
    const UnitData& knight = *catalog->Find(UnitType::Knight);
    const UnitData& grey = *catalog->Find(UnitType::KnightGrey); // base = "Knight", own lives and colours
    // The entry's own value wins over its base, while damage, weapon and damage factors below must
    // equal the Knight's because the entry leaves them out.
    EXPECT_EQ(grey.lives, 120.0f);
    EXPECT_EQ(grey.damage, knight.damage);
    EXPECT_EQ(grey.look.weapon, knight.look.weapon);
    EXPECT_NE(grey.look.bodyColor, knight.look.bodyColor);
    EXPECT_EQ(grey.damageFactorKeys, knight.damageFactorKeys);
    // A table merges field by field: the Archer sets only the stopping distance of its agent.
    const UnitData& archer = *catalog->Find(UnitType::Archer);
    // Not set by the Archer itself, so this value shows that its agent table was merged into the
    // inherited one and did not replace it.
    EXPECT_EQ(archer.speed, 3.5f);
    EXPECT_EQ(archer.stoppingDistance, 14.0f);
    ASSERT_TRUE(knight.Clip("Attacking"));
    // Fatal, because the next line reads events[0].
    ASSERT_EQ(knight.Clip("Attacking")->events.size(), 1u);
    EXPECT_EQ(knight.Clip("Attacking")->events[0].functionName, "OnSwordAttackSound");
}

// The baseline for the error cases: they prove something about their own fault only while the
// untouched minimal file loads without one.
TEST(UnitData, MinimalFileLoads) {
    std::vector<std::string> errors;
    const std::optional<UnitCatalog> catalog = ParseUnitData(MinimalFile(), "units.toml", errors);
    EXPECT_TRUE(catalog) << Joined(errors);
}

// One fault and the error it must cause. `what` becomes the test's name once the function at the
// end of the instantiation has replaced blanks and punctuation, so it must still be unique after
// that.
struct BadCase {
    const char* what;
    const char* entry; // lines go below this entry's header
    // May hold several lines of TOML, parted by newlines.
    const char* lines;
    // Matched through HasLine, so the start of a long message will do.
    const char* message;
};

class UnitDataErrors : public ::testing::TestWithParam<BadCase> {};

// For "negative", `lives = -1` goes below [Giant] in the minimal file, and the errors must then
// include one that names units.toml, [Giant] and lives.
TEST_P(UnitDataErrors, NameTheFileTheEntryAndTheField) {
    const BadCase& c = GetParam();
    const std::vector<std::string> errors = ErrorsOf(WithLines(MinimalFile(), c.entry, c.lines));
    EXPECT_TRUE(HasLine(errors, c.message)) << "wanted: " << c.message << "\ngot:\n" << Joined(errors);
}

// Cases that write several fields fill in what else the check depends on, so that the intended
// fault is the one left. The wizard that never waits has its skeleton and its amount and lacks
// only the waiting time; the event outside its clip calls a permitted method, but at 2 s in a clip
// of 1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitDataErrors,
    ::testing::Values(
        BadCase{"negative", "Giant", "lives = -1", "units.toml: [Giant] lives: expected a number above 0"},
        BadCase{"text", "Giant", "lives = \"many\"", "units.toml: [Giant] lives: expected a number above 0"},
        BadCase{"huge lives", "Giant", "lives = 1e308",
                "units.toml: [Giant] lives: expected a number above 0 and at most 100000"},
        BadCase{"huge damage", "Giant", "damage = 1e30",
                "units.toml: [Giant] damage: expected a number from 0 to 100000"},
        BadCase{"huge turn rate", "Giant", "agent = { angularSpeed = 1e9 }",
                "units.toml: [Giant] agent.angularSpeed: expected a number from 0 to 36000"},
        BadCase{
            "huge factor", "Giant", "_unitDamageFactors = { keys = [\"Goblin\"], values = [1e40] }",
            "units.toml: [Giant] _unitDamageFactors.values: expected a list of numbers, each from 0 to 100"},
        BadCase{"endless clip", "Knight", "animation.clips.Attacking = { length = 1e9, loop = true }",
                "units.toml: [Knight] animation.clips.Attacking.length: expected a number above 0 and at "
                "most 600"},
        BadCase{"zero radius", "Goblin", "agent = { radius = 0 }",
                "units.toml: [Goblin] agent.radius: expected a number above 0 and at most 5"},
        BadCase{"typo", "Giant", "livez = 5", "units.toml: [Giant] livez: not a field of this entry"},
        BadCase{"projectile", "Knight", "projectile = \"Spear\"",
                "units.toml: [Knight] projectile: expected \"\", Arrow or Bullet, not \"Spear\""},
        BadCase{"bool", "GoldMiner", "_goldCollector = 1",
                "units.toml: [GoldMiner] _goldCollector: expected true or false"},
        BadCase{"sound group", "Knight", "_attackSoundsGroupA = 1.5",
                "units.toml: [Knight] _attackSoundsGroupA: expected a whole number from -1 to 1000"},
        BadCase{"short values", "Giant", "_unitDamageFactors = { keys = [\"Goblin\"], values = [] }",
                "units.toml: [Giant] _unitDamageFactors.values: expected as many values as keys (1)"},
        BadCase{"unknown key", "Giant", "_unitDamageFactors = { keys = [\"Gobbo\"], values = [2] }",
                "units.toml: [Giant] _unitDamageFactors.keys: \"Gobbo\" is not a unit type"},
        BadCase{"weapon", "Knight", "look = { weapon = \"banana\" }",
                "units.toml: [Knight] look.weapon: expected one of none, fists, sword"},
        BadCase{"colour", "Knight", "look = { bodyColor = \"red\" }",
                "units.toml: [Knight] look.bodyColor: expected a colour such as"},
        BadCase{"wizard without skeleton", "Wizard",
                "wizard = true\nskeletonAmount = 4\nnewSkeletonsWaitTime = 8",
                "units.toml: [Wizard] skeleton: a wizard needs the name of the unit it summons"},
        BadCase{"skeleton unknown", "Wizard",
                "wizard = true\nskeleton = \"Bones\"\nskeletonAmount = 4\nnewSkeletonsWaitTime = 8",
                "units.toml: [Wizard] skeleton: no entry named \"Bones\""},
        BadCase{"wizard that never waits", "Wizard",
                "wizard = true\nskeleton = \"Skeleton\"\nskeletonAmount = 4",
                "units.toml: [Wizard] newSkeletonsWaitTime: expected a number above 0 for a wizard"},
        BadCase{"base unknown", "GiantB", "base = \"Gaint\"",
                "units.toml: [GiantB] base: no entry named \"Gaint\""},
        BadCase{"event method", "Knight",
                "animation.clips.Attacking = { length = 1, loop = true, events = [{ time = 0.5, call = "
                "\"Explode\" }] }",
                "units.toml: [Knight] animation.clips.Attacking.events: \"Explode\" is no method a clip "
                "event can call"},
        BadCase{"event outside clip", "Knight",
                "animation.clips.Attacking = { length = 1, loop = true, events = [{ time = 2, call = "
                "\"OnSwordAttackSound\" }] }",
                "units.toml: [Knight] animation.clips.Attacking.events: an event at 2 s lies outside the "
                "clip's 1 s"},
        BadCase{"missing clip", "Knight", "_attackingAnimNames = [\"Slash\"]",
                "units.toml: [Knight] animation.clips: missing the clip \"Slash\""},
        BadCase{"animation kind", "Spider", "animation.kind = \"puppet\"",
                "units.toml: [Spider] animation.kind: expected animator or legacy, not \"puppet\""},
        BadCase{"corpse needs legacy clips", "Spider", "DEATH = \"Death\"",
                "units.toml: [Spider] DEATH: a death clip needs animation.kind = \"legacy\""}),
    [](const ::testing::TestParamInfo<BadCase>& param) {
        // A gtest parameter name may hold only letters, digits and underscores, so "huge lives"
        // becomes "huge_lives". The cast is needed because std::isalnum is undefined for a
        // negative char.
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(UnitData, WholeFileProblems) {
    // The entry is bare, so taking out its header removes it entirely and leaves no fields behind
    // to fall under the entry before it.
    EXPECT_TRUE(
        HasLine(ErrorsOf(Replace(MinimalFile(), "\n[Giant]\n", "\n")), "units.toml: [Giant]: missing entry"));
    EXPECT_TRUE(
        HasLine(ErrorsOf(MinimalFile() + "\n[Gaint]\n"), "units.toml: [Gaint]: not the name of a unit type"));
    EXPECT_TRUE(HasLine(ErrorsOf(MinimalFile() + "\n[Random]\n"),
                        "units.toml: [Random]: not the name of a unit type"));
    // A field missing from the defaults must then be in every entry.
    EXPECT_TRUE(HasLine(ErrorsOf(Replace(MinimalFile(), "\nlives = 100\n", "\n")),
                        "units.toml: [Giant] lives: missing"));
    // GiantB takes GiantC as its base and GiantC takes GiantB, so following the chain from GiantB
    // arrives at GiantB again.
    const std::vector<std::string> loop = ErrorsOf(
        WithLines(WithLines(MinimalFile(), "GiantB", "base = \"GiantC\""), "GiantC", "base = \"GiantB\""));
    EXPECT_TRUE(HasLine(loop, "units.toml: [GiantB] base: the chain of bases loops at \"GiantB\""))
        << Joined(loop);
    // A syntax error names the line.
    const std::vector<std::string> syntax = ErrorsOf("[defaults]\nlives = = 3\n");
    ASSERT_EQ(syntax.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test. The
    // doubled equals sign is on the second line of the text, hence the 2.
    EXPECT_EQ(syntax[0].rfind("units.toml:2:", 0), 0u) << syntax[0];

    std::vector<std::string> errors;
    EXPECT_FALSE(LoadUnitData("/nonexistent/units.toml", errors));
    ASSERT_EQ(errors.size(), 1u);
    // The message begins with the bare file name, without the directory that was passed in.
    EXPECT_EQ(errors[0].rfind("units.toml: cannot be read", 0), 0u) << errors[0];
}

} // namespace
} // namespace pinfolk
