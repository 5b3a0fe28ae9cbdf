/*
 * Builds units from their templates and checks the stick figure they carry: that no two types look
 * alike, that its renderer is in the lists that colour it, that clip names map to the right
 * motion, and that a rider fits its mount. The tests instantiate through Unit and read the
 * figure's fields and methods directly, so no frame is run or drawn.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "battle/Character.h"
#include "battle/UnitColors.h"
#include "content/UnitFigure.h"
#include "content/UnitLook.h"
#include "content/UnitTemplates.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StickFigureRenderer.h"

namespace {

using engine::FigureMotion;
using engine::StickFigureRenderer;

class UnitFigureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::InstallRender({.headless = true});
        engine::InstallAnimation();
        engine::World::Reset();
        engine::Log::SetQuiet(true);
        // A function-level static, so the templates are registered by the first test and the later
        // ones reuse the result. This relies on World::Reset leaving the registered templates in
        // place.
        static const bool content = pinfolk::RegisterUnitContent();
        ASSERT_TRUE(content);
    }
    void TearDown() override { engine::Log::SetQuiet(false); }

    static engine::GameObject* Unit(const std::string& name) {
        return engine::Instantiate(engine::Resources::Load("Units/" + name), {0, 0, 0}, {1, 0, 0, 0});
    }
    // What the figure looks like: proportions, colours and every part, rounded.
    static std::string Signature(const StickFigureRenderer& f) {
        std::ostringstream out;
        // Three significant digits, so heights of 1.801 and 1.804 both print as 1.8 and count as
        // the same look; two types must differ by more than that.
        out.precision(3);
        out << f.height << ' ' << f.girth << ' ' << f.headSize << ' ' << f.drawHead << ' ' << f.bodyColor.r
            << ',' << f.bodyColor.g << ',' << f.bodyColor.b << ' ' << f.headColor.r << ',' << f.headColor.g
            << ',' << f.headColor.b;
        // Parts are written in list order, so the same parts in another order give a different
        // signature.
        for (const engine::FigurePart& p : f.parts)
            out << " | " << static_cast<int>(p.bone) << static_cast<int>(p.shape) << ' ' << p.position.x
                << ',' << p.position.y << ',' << p.position.z << ' ' << p.size.x << ',' << p.size.y << ','
                << p.size.z << ' ' << p.color.r << ',' << p.color.g << ',' << p.color.b << ' '
                << p.useBodyColor;
        return out.str();
    }
};

TEST_F(UnitFigureTest, EveryUnitTypeIsADistinctFigure) {
    std::map<std::string, std::string> bySignature;
    for (const auto& [name, data] : pinfolk::UnitTemplates::Catalog().units) {
        engine::GameObject* unit = Unit(name);
        ASSERT_NE(unit, nullptr) << name;
        // Searched through the children because the figure need not sit on the unit's root, as
        // with a rider raised onto a mount.
        const std::vector<StickFigureRenderer*> figures =
            unit->GetComponentsInChildren<StickFigureRenderer>();
        ASSERT_EQ(figures.size(), 1u) << name;
        EXPECT_FALSE(figures[0]->parts.empty()) << name;
        const std::string signature = Signature(*figures[0]);
        // emplace leaves an existing entry alone, so on a clash it->second is the type that had
        // this look first, and the message names both.
        auto [it, fresh] = bySignature.emplace(signature, name);
        EXPECT_TRUE(fresh) << name << " looks exactly like " << it->second;
    }
}

TEST_F(UnitFigureTest, ArmyColouredBodiesJoinTheColourListsOthersOnlyTheEnemyMaterial) {
    struct Case {
        const char* unit;
        bool armyColour;
    };
    for (const Case& c :
         {Case{"Knight", true}, Case{"Wizard", true}, Case{"Bot", false}, Case{"Skeleton", false}}) {
        engine::GameObject* unit = Unit(c.unit);
        auto* figure = unit->GetComponentInChildren<StickFigureRenderer>();
        ASSERT_NE(figure, nullptr) << c.unit;
        const auto* character = unit->GetComponent<pinfolk::Character>();
        const auto* colors = unit->GetComponent<pinfolk::UnitColors>();
        // Compares by identity: the list must refer to this very renderer.
        auto holds = [figure](const std::vector<engine::Ref<engine::RendererComponent>>& list) {
            for (const auto& ref : list)
                if (ref.Get() == figure) return true;
            return false;
        };
        // Required of army-coloured and other units alike; only membership of the UnitColors list,
        // checked next, depends on the case.
        EXPECT_TRUE(holds(character->_renderers)) << c.unit;
        EXPECT_EQ(holds(colors->_renderers), c.armyColour) << c.unit;
    }
}

TEST_F(UnitFigureTest, AttackClipsMoveAsTheWeaponFights) {
    struct Case {
        const char* unit;
        FigureMotion attack;
    };
    for (const Case& c : {Case{"Knight", FigureMotion::Swing}, Case{"Archer", FigureMotion::Shoot},
                          Case{"Rifleman", FigureMotion::Shoot}, Case{"Cavalry", FigureMotion::Thrust},
                          Case{"Wizard", FigureMotion::Cast}}) {
        engine::GameObject* unit = Unit(c.unit);
        const auto* figure = unit->GetComponentInChildren<StickFigureRenderer>();
        const auto* character = unit->GetComponent<pinfolk::Character>();
        ASSERT_NE(figure, nullptr) << c.unit;
        EXPECT_EQ(figure->MotionFor(character->ATTACKING), c.attack) << c.unit;
        // Every listed attack name must give the same motion as ATTACKING, so that a unit does not
        // change its way of fighting from one attack clip to another.
        for (const std::string& name : character->_attackingAnimNames)
            EXPECT_EQ(figure->MotionFor(name), c.attack) << c.unit << " " << name;
        // Shows that the motion follows the clip's name and is not simply fixed by the weapon.
        EXPECT_EQ(figure->MotionFor(character->RUNNING), FigureMotion::Run) << c.unit;
    }
}

TEST_F(UnitFigureTest, RiderSitsOnItsMountAndTheMountsLegsReachTheGround) {
    engine::GameObject* unit = Unit("Cavalry");
    const auto* figure = unit->GetComponentInChildren<StickFigureRenderer>();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(&figure->gameObject(), unit) << "the rider is a child raised onto the mount";
    const pinfolk::StickFigure& look = unit->GetComponent<pinfolk::UnitLook>()->figure;
    std::vector<StickFigureRenderer::Primitive> prims;
    figure->CollectPrimitives(prims);
    // Start values beyond any real extent, so that the first primitive replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& p : prims) {
        // Column 3 of the matrix is the position and column 1 the scaled y axis, whose length is
        // the height of a primitive one unit high. An upright part 0.8 high centred at y = 0.4
        // thus spans 0 to 0.8. For a tilted part this is only approximate, which the tolerances
        // below leave room for.
        const engine::Vector3 centre(p.model[3]);
        const float half = 0.5f * glm::length(engine::Vector3(p.model[1]));
        lowest = std::min(lowest, centre.y - half);
        highest = std::max(highest, centre.y + half);
    }
    EXPECT_NEAR(lowest, 0.0f, 0.08f) << "hooves on the ground";
    // A quarter of the height either way: a look 2 high accepts a top between 1.5 and 2.5.
    EXPECT_NEAR(highest, look.height, 0.25f * look.height) << "the rider's head near the look's height";
    EXPECT_GT(pinfolk::MountBackHeight(look), 0.3f * look.height);
    EXPECT_EQ(pinfolk::MountBackHeight(pinfolk::StickFigure{}), 0.0f) << "no mount, no back to sit on";
}

} // namespace
