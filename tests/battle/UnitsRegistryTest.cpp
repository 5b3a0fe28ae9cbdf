/*
 * Pins down the static unit tables: type names, prices, resource paths and the pools from which
 * random units are drawn. UnitsRegistry::Init fills the tables, and the fixture calls it before
 * each test, so it has to be repeatable within one process. Random draws depend on two further
 * pieces of shared state, the added-features flag and GameModel::Biome, which the last test sets
 * for each case.
 */
#include "BattleFixture.h"

#include <algorithm>
#include <set>

#include "battle/UnitsRegistry.h"

namespace pinfolk::test {
namespace {

class UnitsRegistryTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UnitsRegistry::Init();
    }
    // Linear search; the pools are plain vectors that may hold a type more than once.
    static bool In(const std::vector<UnitType>& pool, UnitType t) {
        return std::find(pool.begin(), pool.end(), t) != pool.end();
    }
};

TEST_F(UnitsRegistryTest, TypeNamesRoundTrip) {
    // The round trip over the whole range also proves that no two types share a name, since a
    // shared name could lead back to only one of them.
    for (int32_t i = 0; i < kUnitTypeCount; ++i) {
        const auto type = static_cast<UnitType>(i);
        EXPECT_EQ(UnitTypeFromName(UnitTypeName(type)), type) << i;
    }
    EXPECT_EQ(UnitTypeName(UnitType::MuscleZombieArmoredWeapon), "MuscleZombieArmoredWeapon");
    EXPECT_EQ(UnitTypeName(UnitType::GiantPyramid), "GiantPyramid");
    // The number itself is fixed, so inserting a type before this one breaks the test. The value
    // after it, 67, has no name and gives an empty string, and name lookup is case-sensitive, so
    // "giant" finds nothing.
    EXPECT_EQ(static_cast<int>(UnitType::GiantPyramid), 66);
    EXPECT_FALSE(UnitTypeFromName("giant"));
    EXPECT_TRUE(UnitTypeName(static_cast<UnitType>(67)).empty());
}

struct PriceCase {
    UnitType type;
    int32_t cost, buildSeconds;
};

TEST_F(UnitsRegistryTest, TableHoldsSixtyFourEntriesWithTheirPrices) {
    // Asserted first, because a wrong table size would make the single price checks misleading.
    ASSERT_EQ(UnitsRegistry::UnitsInfo.size(), 64u);
    const PriceCase cases[] = {
        {UnitType::GoldMiner, 45, 6},   {UnitType::UnarmedKnight, 30, 6},
        {UnitType::Archer, 70, 7},      {UnitType::Giant, 120, 7},
        {UnitType::Goblin, 20, 8},      {UnitType::Bot, 300, 9},
        {UnitType::Wizard, 100, 11},    {UnitType::ShieldKnight, 80, 12},
        {UnitType::Cavalry, 150, 9},    {UnitType::GoblinCavalry, 180, 11},
        {UnitType::EnemyViking, 30, 6}, {UnitType::GoldMinerAlien, 45, 6},
        {UnitType::BotAlien, 300, 9},   {UnitType::GoblinAlien, 20, 8},
        {UnitType::GiantAlien, 120, 7}, {UnitType::Zombie0, 120, 7},
        {UnitType::Pyro, 120, 7},       {UnitType::ShieldKnightRed, 120, 7},
        {UnitType::Knight, 30, 6},      {UnitType::GiantPyramid, 30, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(UnitTypeName(c.type)));
        const UnitInfo* info = UnitsRegistry::Find(c.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->cost(), c.cost);
        EXPECT_EQ(info->buildSeconds(), c.buildSeconds);
    }
    // The path is tied to the type's name, for example "Units/Giant", so renaming a type also
    // changes where its template is looked up.
    for (const auto& [type, info] : UnitsRegistry::UnitsInfo)
        EXPECT_EQ(info.resourcePath(), "Units/" + std::string(UnitTypeName(type)));
    // These types have names but no entry. Find answers with null for them, so a caller must check
    // before reading a price.
    for (UnitType missing : {UnitType::Random, UnitType::Skeleton, UnitType::ShieldKnightLight})
        EXPECT_EQ(UnitsRegistry::Find(missing), nullptr);
}

TEST_F(UnitsRegistryTest, InitTwiceGivesTheSameContent) {
    // Info and pools are copies; references would compare the refilled tables with themselves and
    // always agree.
    const auto info = UnitsRegistry::UnitsInfo;
    // The order here gives the indices used below: 0 general, 1 desert, 2 ice, 3 alien, 4 rocky.
    const auto pools =
        std::vector{UnitsRegistry::DefaultUnits, UnitsRegistry::DesertUnits, UnitsRegistry::IceUnits,
                    UnitsRegistry::AlienUnits, UnitsRegistry::RockyUnits};
    UnitsRegistry::Init();
    EXPECT_EQ(UnitsRegistry::UnitsInfo, info);
    // An Init that appended instead of replacing would fail here, with 38 general entries instead
    // of 19.
    EXPECT_EQ(UnitsRegistry::DefaultUnits, pools[0]);
    EXPECT_EQ(UnitsRegistry::RockyUnits, pools[4]);
    using U = UnitType;
    // The general pool in its order: member by member, doubles included.
    EXPECT_EQ(pools[0],
              (std::vector{U::Giant, U::Knight, U::Spider, U::CircleEnemy, U::CircleEnemyB, U::CircleEnemyC,
                           U::CircleEnemyD, U::CircleEnemyE, U::BadKnight, U::GiantB, U::GiantC,
                           U::CircleEnemyF, U::KnightGrey, U::GiantNinja, U::CircleEnemy, U::CircleEnemyB,
                           U::CircleEnemyC, U::CircleEnemyD, U::GiantY}));
    EXPECT_EQ(pools[1], (std::vector{UnitType::GiantStick, UnitType::GiantDemon, UnitType::GiantPyramid}));
    EXPECT_EQ(pools[2], (std::vector{UnitType::GiantIce, UnitType::SpiderIce, UnitType::IceCircleEnemy}));
    EXPECT_EQ(pools[3], (std::vector{UnitType::AlienGiant, UnitType::AlienRifleman, UnitType::AlienKnight}));
    EXPECT_EQ(pools[4], (std::vector{UnitType::GiantDemon}));
    EXPECT_EQ(std::count(pools[0].begin(), pools[0].end(), UnitType::CircleEnemyC), 2);
    // Whatever a draw returns must have an entry, or looking up the drawn unit would give null.
    for (const auto& pool : pools)
        for (UnitType t : pool)
            EXPECT_NE(UnitsRegistry::Find(t), nullptr);
}

// With one entry, 0 is the only valid index; repeated draws would expose a range that reaches one
// past the end.
TEST_F(UnitsRegistryTest, PickRandomOnOneEntryAlwaysReturnsIt) {
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(UnitsRegistry::PickRandom(UnitsRegistry::RockyUnits), UnitType::GiantDemon);
}

// One setting of flag and biome, with the special pool that may be mixed into the draws.
struct BiomeCase {
    const char* what;
    bool addedFeatures;
    int biome;
    const std::vector<UnitType>* biomePool; // none: only the general pool may come back
};

TEST_F(UnitsRegistryTest, RandomUnitFollowsTheFlagAndTheBiome) {
    // With the flag off the biome is ignored, even where it has a pool of its own. Ice and ice
    // spikes, 1 and 2, share one pool, while forest and grass have none.
    const BiomeCase cases[] = {
        {"flag off, ice", false, 1, nullptr},
        {"flag off, desert", false, 3, nullptr},
        {"forest", true, 0, nullptr},
        {"grass", true, 4, nullptr},
        {"ice", true, 1, &UnitsRegistry::IceUnits},
        {"ice spikes", true, 2, &UnitsRegistry::IceUnits},
        {"desert", true, 3, &UnitsRegistry::DesertUnits},
        {"alien", true, 5, &UnitsRegistry::AlienUnits},
        {"rocky", true, 6, &UnitsRegistry::RockyUnits},
    };
    const auto& general = UnitsRegistry::DefaultUnits;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameModel::SetAddedFeatures(c.addedFeatures);
        GameModel::Biome = TerrainBiome{c.biome};
        int fromBiome = 0;
        const int draws = 2000;
        for (int i = 0; i < draws; ++i) {
            const UnitType t = UnitsRegistry::GetRandomUnit();
            // A type found in both pools would count as general, because its origin cannot be
            // told. The pools share no type with the general one at present; an overlap would
            // lower the count and could break the bounds below.
            if (c.biomePool && In(*c.biomePool, t) && !In(general, t))
                ++fromBiome;
            else
                EXPECT_TRUE(In(general, t));
        }
        if (c.biomePool) {
            // About half the draws should come from the biome's pool. Of 2000 draws the count must
            // lie between 800 and 1200; at even odds the standard deviation is about 22, so chance
            // alone practically never leaves that range.
            EXPECT_GT(fromBiome, draws * 4 / 10);
            EXPECT_LT(fromBiome, draws * 6 / 10);
        }
    }
    // The biome is static and outlives the test, so it is put back to 0 for whatever runs next.
    GameModel::Biome = TerrainBiome{0};
}

} // namespace
} // namespace pinfolk::test
