/*
 * Deals a blast to the enemy's troop list: each unit near enough gets a body blow, perhaps a head
 * blow, and a blood effect. Blows go through TakeDamage with no attacker.
 */
#include "battle/BlastDamage.h"

#include "battle/Character.h"
#include "battle/TemplateSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

constexpr float kHeadRadius = 2.0f; // world units from the health bar

} // namespace

int HurtEnemiesAround(const engine::Vector3& point, float radius) {
    const engine::Vector3 groundPoint{point.x, 0.0f, point.z};
    int hurt = 0;
    for (const auto& ref : GameModel::EnemyTroopObjects) {
        engine::GameObject* unit = ref.Get();
        if (!unit) continue;
        const engine::Vector3 p = unit->transform().position();
        // The unit's own height counts: with radius 5, a unit 4 away along the ground and 3 up is
        // exactly 5 away and is spared.
        if (!(engine::math::Distance(groundPoint, p) < radius)) continue;
        Character* character = unit->GetComponent<Character>();
        if (!character) continue;
        ++hurt;
        // The upper bound of the integer range is excluded.
        character->TakeDamage(nullptr, static_cast<float>(engine::Random::Range(50, 150)), DamageKind::Blast);
        // Measured from the real point, not its ground projection, so height decides a head hit.
        if (const engine::GameObject* bar = character->healthbar.Get())
            if (engine::math::Distance(point, bar->transform().position()) < kHeadRadius)
                character->TakeDamage(nullptr, static_cast<float>(engine::Random::Range(20, 50)),
                                      DamageKind::Blast);
        const engine::Vector3 bloodAt{p.x, point.y, p.z};
        engine::GameObject* blood =
            character->BloodTemplate()
                ? engine::Instantiate(character->BloodTemplate(), bloodAt, engine::Quaternion(1, 0, 0, 0))
                : TemplateSpawner::Spawn("Game/BloodRedDarker", bloodAt);
        if (blood) blood->transform().set_eulerAngles({-90.0f, 0.0f, 0.0f});
    }
    return hurt;
}

} // namespace pinfolk
