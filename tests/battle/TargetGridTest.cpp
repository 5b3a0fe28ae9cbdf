#include "BattleFixture.h"

#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "battle/TargetGrid.h"
#include "engine/core/Time.h"
#include "engine/core/Workers.h"

namespace pinfolk::test {
namespace {

class TargetGridTest : public BattleFixture {};

constexpr float kReach = 2.0f;

bool AliveUnit(const engine::GameObject& unit) {
    const Character* c = unit.GetComponent<Character>();
    return !c || !c->IsDead();
}

// The walk over the whole list that the grid replaces, step by step: every new minimum is taken; one within
// reach and alive ends the walk; otherwise the last minimum beyond reach is taken at the end.
const engine::GameObject* WalkNearest(const GameModel::UnitObjectList& list, const engine::Vector3& own) {
    float nearest = std::numeric_limits<float>::infinity();
    const engine::GameObject* taken = nullptr;
    const engine::GameObject* beyond = nullptr;
    for (const auto& ref : list) {
        const engine::GameObject* unit = ref.Get();
        if (!unit) continue;
        const float d = engine::math::Distance(unit->transform().position(), own);
        if (!(d < nearest)) continue;
        nearest = d;
        if (d > kReach) {
            beyond = unit;
            continue;
        }
        beyond = nullptr;
        taken = unit;
        if (AliveUnit(*unit)) return unit;
    }
    return beyond ? beyond : taken;
}

bool WalkAnyWithin(const GameModel::UnitObjectList& list, const engine::Vector3& own, float radius) {
    for (const auto& ref : list)
        if (const engine::GameObject* unit = ref.Get())
            if (engine::math::Distance(unit->transform().position(), own) <= radius) return true;
    return false;
}

struct Layout {
    const char* what;
    int units;
    float spread;  // world units: side of the square the units stand in
    float lattice; // > 0: positions rounded to this step, so that many distances tie
    int dead;      // listed units whose controller has died
};

TEST_F(TargetGridTest, NearestAndWatchMatchTheWalkOverTheList) {
    const Layout layouts[] = {
        {"one unit", 1, 10.0f, 0.0f, 0},
        {"a dense block", 300, 20.0f, 0.0f, 0},
        {"a sparse field", 400, 600.0f, 0.0f, 0},
        {"ties on a lattice", 500, 30.0f, 1.0f, 0},
        {"ties on a coarse lattice, dead among them", 300, 12.0f, 2.0f, 40},
        {"a large army", 4000, 300.0f, 0.0f, 100},
    };
    // The grid reads a large list on the workers: the same answers on one thread and on four.
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        engine::Workers::Get().SetThreads(threads);
        std::mt19937 random(7);
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(layout.what);
            engine::World::Reset();
            ClearModel();
            std::uniform_real_distribution<float> coordinate(-layout.spread / 2, layout.spread / 2);
            auto place = [&] {
                engine::Vector3 p{coordinate(random), 0.0f, coordinate(random)};
                if (layout.lattice > 0.0f) {
                    p.x = std::round(p.x / layout.lattice) * layout.lattice;
                    p.z = std::round(p.z / layout.lattice) * layout.lattice;
                }
                return p;
            };
            std::vector<Character*> units;
            for (int i = 0; i < layout.units; ++i)
                units.push_back(Spawn(place(), true, [](Character& u) { u.DEATH = "Death"; }));
            // A dead unit that is still listed is taken only when nothing alive beats it.
            for (int i = 0; i < layout.dead; ++i) {
                Character* unit = units[static_cast<size_t>(i * 7 % layout.units)];
                if (unit->IsDead()) continue;
                unit->Death();
                GameModel::AddEnemyTroop(unit->transform());
            }
            TargetGrid& grid = TargetGrid::Of(true);
            auto check = [&](const char* when) {
                SCOPED_TRACE(when);
                const GameModel::UnitObjectList& list = GameModel::EnemyTroopObjects;
                grid.Refresh(list);
                // Owners inside the army, at its edge and far outside it.
                std::uniform_real_distribution<float> from(-layout.spread, layout.spread);
                for (int k = 0; k < 300; ++k) {
                    engine::Vector3 own{from(random), 0.0f, from(random)};
                    if (k % 3 == 0) own = place();
                    if (k % 50 == 1) own = {5.0f * layout.spread + 100.0f, 0.0f, -3.0f * layout.spread};
                    const uint32_t chosen = grid.Nearest(own, kReach);
                    const engine::GameObject* expected = WalkNearest(list, own);
                    ASSERT_EQ(chosen == TargetGrid::kNone ? nullptr : grid.Object(chosen), expected)
                        << "from " << own.x << ", " << own.z;
                    for (float radius : {2.0f, 25.0f})
                        ASSERT_EQ(grid.AnyWithin(own, radius), WalkAnyWithin(list, own, radius)) << radius;
                }
            };
            check("as placed");
            // Units move, some die and leave the list, one joins: the grid follows without a rebuild by hand.
            for (size_t i = 0; i < units.size(); i += 3)
                if (!units[i]->IsDead()) units[i]->transform().set_position(place());
            check("after moves");
            for (size_t i = 1; i < units.size(); i += 5)
                if (!units[i]->IsDead()) units[i]->Death();
            check("after deaths");
            Spawn(place(), true);
            check("after a unit joined");
            // A unit's controller goes while the unit stays listed: it counts as a target again.
            for (size_t i = 0; i < units.size(); i += 11)
                if (units[i]->IsDead()) engine::Destroy(units[i]);
            for (size_t i = 2; i < units.size(); i += 7)
                if (!units[i]->IsDead()) units[i]->transform().set_position(place());
            check("after controllers went");
        }
    }
    engine::Workers::Get().SetThreads(1);
}

// Units carried by a parent move without notice: the grid reads them again on every search, on the
// calling thread, and finds them where the parent took them.
TEST_F(TargetGridTest, UnitsCarriedByAParentAreFoundWhereItTookThem) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        engine::World::Reset();
        ClearModel();
        engine::Workers::Get().SetThreads(threads);
        auto* cart = engine::GameObject::Create("Cart");
        for (int i = 0; i < 600; ++i) {
            Character* unit =
                Spawn({static_cast<float>(i % 30) * 3.0f, 0, static_cast<float>(i / 30) * 3.0f}, true);
            if (i % 40 == 5) unit->transform().SetParent(&cart->transform());
        }
        TargetGrid& grid = TargetGrid::Of(true);
        for (float x : {0.0f, -200.0f, 500.0f}) {
            cart->transform().set_position({x, 0, -40.0f});
            grid.Refresh(GameModel::EnemyTroopObjects);
            EXPECT_FALSE(grid.usable());
            for (const engine::Vector3& own : {engine::Vector3{x, 0, -40}, {x + 15, 0, -38}, {40, 0, 30}}) {
                const uint32_t chosen = grid.Nearest(own, kReach);
                ASSERT_NE(chosen, TargetGrid::kNone);
                EXPECT_EQ(grid.Object(chosen), WalkNearest(GameModel::EnemyTroopObjects, own)) << own.x;
            }
        }
    }
    engine::Workers::Get().SetThreads(1);
}

TEST_F(TargetGridTest, EmptyListAndPointsNotFiniteTakeNothing) {
    TargetGrid& grid = TargetGrid::Of(true);
    grid.Refresh(GameModel::EnemyTroopObjects);
    EXPECT_EQ(grid.Nearest({0, 0, 0}, kReach), TargetGrid::kNone);
    EXPECT_FALSE(grid.AnyWithin({0, 0, 0}, 1e30f));

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    Spawn({kNaN, 0, 0}, true);
    Character* far = Spawn({1e30f, 0, -1e30f}, true);
    Character* near = Spawn({3, 0, 4}, true);
    grid.Refresh(GameModel::EnemyTroopObjects);
    EXPECT_EQ(grid.Object(grid.Nearest({0, 0, 0}, kReach)), &near->gameObject());
    EXPECT_EQ(grid.Nearest({kNaN, 0, 0}, kReach), TargetGrid::kNone);
    // The huge spread still gives a bounded grid that finds the far one from beside it.
    EXPECT_EQ(grid.Object(grid.Nearest({1e30f, 0, -1e30f}, kReach)), &far->gameObject());
}

} // namespace
} // namespace pinfolk::test

namespace pinfolk::test {
namespace {

struct PlanCase {
    const char* what;
    // Changes made between the plan and the search that applies it.
    std::function<void(Character& self, std::vector<Character*>& enemies)> meanwhile;
};

// A unit plans its search in the think step and applies it in Update; whatever changed in between, it ends
// with the target a fresh search gives.
TEST_F(TargetGridTest, PlannedSearchGivesWayToChangesBeforeItIsApplied) {
    const PlanCase cases[] = {
        {"nothing changes", [](Character&, std::vector<Character*>&) {}},
        {"the planned target dies", [](Character&, std::vector<Character*>& e) { e[1]->Death(); }},
        {"the next nearest dies", [](Character&, std::vector<Character*>& e) { e[2]->Death(); }},
        {"a unit far away dies", [](Character&, std::vector<Character*>& e) { e[0]->Death(); }},
        {"the searcher moves",
         [](Character& self, std::vector<Character*>&) {
             self.transform().set_position({40, 0, 0});
         }},
        {"a unit joins beside it",
         [](Character&, std::vector<Character*>& e) {
             e.push_back(Spawn({1, 0, 0}, true));
         }},
        {"the held target moves within reach",
         [](Character& self, std::vector<Character*>& e) {
             self.currentTarget = &e[3]->transform();
             e[3]->transform().set_position({0.5f, 0, 0});
         }},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Reset();
        ClearModel();
        Character* self = MakeUnit({0, 0, 0}, false);
        std::vector<Character*> enemies;
        for (engine::Vector3 at : {engine::Vector3{60, 0, 0}, {5, 0, 0}, {0, 0, 6}, {30, 0, 30}})
            enemies.push_back(Spawn(at, true, [](Character& u) { u.DEATH = "Death"; }));
        // Held but beyond reach: the plan takes the unit at 5.
        self->currentTarget = &enemies[3]->transform();
        TargetGrid::Of(true).Refresh(GameModel::EnemyTroopObjects);
        self->PrepareTargetPlan(engine::Time::frameCount());
        self->PlanTarget();
        c.meanwhile(*self, enemies);

        const engine::Vector3 own = self->transform().position();
        const engine::GameObject* expected = nullptr;
        const engine::Transform* held = self->currentTarget.Get();
        if (held && AliveUnit(held->gameObject()) && engine::math::Distance(held->position(), own) <= kReach)
            expected = &held->gameObject();
        else
            expected = WalkNearest(GameModel::EnemyTroopObjects, own);
        self->FindNearestTarget();
        ASSERT_TRUE(self->currentTarget);
        EXPECT_EQ(&self->currentTarget->gameObject(), expected);
    }
}

} // namespace
} // namespace pinfolk::test
