/*
 * Plays the same small battle several times and compares a hash of how each ended, to show that
 * the seed alone decides the result. Battle rebuilds world, navigation and model each time, so
 * nothing carries over between calls.
 */
#include "BattleFixture.h"

#include <cstring>

namespace pinfolk::test {
namespace {

class BattleDeterminismTest : public BattleFixture {
  protected:
    // A small battle from the seed; the hash of every survivor's position and lives at the end.
    uint64_t Battle(uint64_t seed) {
        engine::World::Reset();
        engine::NavigationSystem::Get().Clear();
        ClearModel();
        // Seeded after the resets and before the first unit, because each spawn already draws a
        // damage value.
        engine::Random::InitState(seed);
        Ground();
        for (int i = 0; i < 8; ++i) {
            Spawn({static_cast<float>(i) * 2.0f - 8.0f, 0, -12}, false,
                  [](Character& u) { u.damage = engine::Random::Range(15.0f, 30.0f); });
            Spawn({static_cast<float>(i) * 2.0f - 8.0f, 0, 12}, true,
                  [](Character& u) { u.damage = engine::Random::Range(15.0f, 30.0f); });
        }
        Frame();
        engine::NavigationSystem::Get().Bake();
        GameModel::PlayerAttack();
        GameModel::EnemyAttack();
        Run(6.0f);
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](float v) {
            uint32_t bits;
            // Hashes the exact bits, so even a difference in a float's last bit shows up.
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        };
        for (const auto* list : {&GameModel::PlayerTroops, &GameModel::EnemyTroops}) {
            // The size goes in first, so an empty side still leaves its mark.
            mix(static_cast<float>(list->size()));
            for (const auto& ref : *list) {
                const engine::Vector3 p = ref->position();
                mix(p.x);
                mix(p.z);
                mix(ref->gameObject().GetComponent<Character>()->lives);
            }
        }
        return hash;
    }
};

TEST_F(BattleDeterminismTest, SameSeedSameBattle) {
    const uint64_t first = Battle(42);
    EXPECT_EQ(Battle(42), first);
    // Guards against a hash that ignores the battle.
    EXPECT_NE(Battle(43), first);
}

} // namespace
} // namespace pinfolk::test
