#include <gtest/gtest.h>

#include <string>

#include "battle/UnitNames.h"
#include "content/UnitData.h"
#include "content/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace pinfolk {
namespace {

// Whether a behaviour of the object offers `method` to clip events.
bool Answers(const engine::GameObject& go, std::string_view method) {
    for (const auto& c : go.components())
        if (const auto* b = dynamic_cast<const engine::Behaviour*>(c.get()); b && b->Methods().Find(method))
            return true;
    return false;
}

// The names the unit templates write and the unit controllers look up: every template carries the
// children by those names, and every clip event of the data has a receiver on its unit.
TEST(NameContract, UnitTemplatesMatchTheNamesTheControllersUse) {
    engine::Log::SetQuiet(true);
    engine::World::Reset();
    engine::Resources::Clear();
    ASSERT_TRUE(RegisterUnitContent());
    for (const auto& [name, data] : UnitTemplates::Catalog().units) {
        SCOPED_TRACE(name);
        engine::GameObject* unit = engine::Instantiate(engine::Resources::Load("Units/" + name), {0, 0, 0},
                                                       engine::Quaternion(1, 0, 0, 0));
        ASSERT_TRUE(unit);
        engine::Transform* health = unit->transform().Find(UnitNames::Health);
        ASSERT_TRUE(health);
        EXPECT_TRUE(health->Find(UnitNames::Healthbar));
        EXPECT_TRUE(unit->transform().Find(UnitNames::SelectedMarker));
        for (const UnitClipData& clip : data.clips)
            for (const engine::AnimationEvent& event : clip.events)
                EXPECT_TRUE(Answers(*unit, event.functionName))
                    << clip.name << " calls " << event.functionName;
    }
    engine::World::Reset();
    engine::Log::SetQuiet(false);
}

} // namespace
} // namespace pinfolk
