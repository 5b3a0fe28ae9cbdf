#include "BattleFixture.h"

#include "battle/UnitNames.h"

namespace pinfolk::test {
namespace {

class MissingChildTest : public BattleFixture {};

// A unit template without its health bar fights on; the log names it once a unit type, not once a unit.
TEST_F(MissingChildTest, AUnitWithoutItsHealthBarIsNamedOnceAType) {
    Ground();
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        Character* unit = MakeUnit({static_cast<float>(i) * 3.0f, 0, 0}, false);
        engine::DestroyImmediate(&unit->transform().Find(UnitNames::Health)->gameObject());
    }
    MakeUnit({0, 0, 9}, false); // with its health bar
    Frame();
    Frame();
    int warnings = 0;
    for (const std::string& line : log.Lines())
        warnings += line.find("no child named \"Health\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

} // namespace
} // namespace pinfolk::test
