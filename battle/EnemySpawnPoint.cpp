/*
 * Fills the enemy army: Start empties the shared enemy lists and schedules SpawnUnit by name, once
 * or, at higher levels, several times. Each run settles the type, checks the army's size, creates
 * the unit and registers it with GameModel. The runs of one point share `_unitType` and
 * `spawnCount`, so a Random point repeats its first draw and sets its units side by side.
 */
#include "battle/EnemySpawnPoint.h"

#include <string>

#include "battle/Character.h"
#include "battle/UnitColors.h"
#include "battle/UnitsRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "model/GameModel.h"

namespace pinfolk {

void EnemySpawnPoint::Start() {
    // Every point of an army does this before the first of their scheduled spawns runs.
    GameModel::EnemyMiners.clear();
    GameModel::EnemyTroops.clear();
    GameModel::EnemyTroopObjects.clear();
    GameModel::EnemyDefend();
    // The unit comes by a delayed call because one registered right here would be dropped from the
    // lists by the next point's Start.
    Invoke("SpawnUnit", engine::Random::value() * 0.1f);

    if (!GameModel::HasAddedFeatures()) return;
    const int32_t level = GameModel::Level();
    // The chance of an extra falls as the level rises: at level 100 the thresholds are 0.3 and
    // 0.1, so the draws succeed about 70 % and 90 % of the time.
    const float level3 = static_cast<float>(level) * 0.003f;
    const float level1 = static_cast<float>(level) * 0.001f;
    if (level >= 23 && engine::Random::value() > level3) ScheduleExtra();
    if (level >= 51 && engine::Random::value() > level3) ScheduleExtra();
    if (level >= 61) {
        if (engine::Random::value() > level1) ScheduleExtra();
        if (engine::Random::value() > level1) ScheduleExtra();
    }
}

void EnemySpawnPoint::ScheduleExtra() {
    engine::Log::Info("SpawnAdditionalUnit");
    Invoke("SpawnUnit", engine::Random::value() * 0.1f);
}

void EnemySpawnPoint::SpawnUnit() {
    if (_unitType == UnitType::Random) {
        if (engine::Random::value() > 0.7f) {
            engine::Destroy(&gameObject());
            return;
        }
        _unitType = UnitsRegistry::GetRandomUnit();
    }
    // With 90 units in the list one more is still created; with 91 the point goes.
    if (GameModel::EnemyTroops.size() > kMaxEnemyUnits) {
        engine::Destroy(&gameObject());
        return;
    }
    // A spawn point never creates a miner.
    if (_unitType == UnitType::GoldMiner || _unitType == UnitType::GoldMinerAlien)
        _unitType = UnitType::Goblin;

    const UnitInfo* info = UnitsRegistry::Find(_unitType);
    const engine::Prefab* prefab = info ? engine::Resources::Load(info->resourcePath()) : nullptr;
    // An unknown type also ends here, as its prefab is null, so `info` can be dereferenced below.
    if (!prefab) {
        engine::Log::Error("EnemySpawnPoint \"" + name() + "\" cannot create unit type " +
                           std::string(UnitTypeName(_unitType)) + "; the point is removed");
        engine::Destroy(&gameObject());
        return;
    }
    nextUnit = *info;

    // The first unit stands on the marker, the third 6 units along world x, whatever the marker's
    // rotation.
    const engine::Vector3 at =
        transform().position() + engine::Vector3(static_cast<float>(spawnCount) * 3.0f, 0.0f, 0.0f);
    engine::GameObject* unit = engine::Instantiate(prefab, at, transform().rotation());
    if (!unit) return;
    if (auto* character = unit->GetComponent<Character>()) character->SetIsEnemy();
    const bool mounted = _unitType == UnitType::Cavalry || _unitType == UnitType::GoblinCavalry;
    unit->transform().set_localScale(unit->transform().localScale() * (mounted ? 1.7f : 2.0f));
    // The number is the list's size before this unit is registered, so the first one gets 0.
    unit->set_name("Enemy" + std::string(UnitTypeName(_unitType)) +
                   std::to_string(GameModel::EnemyTroops.size()));
    unit->set_tag("Enemy");
    if (auto* colors = unit->GetComponent<UnitColors>()) colors->IsEnemy = true;
    GameModel::AddEnemyTroop(unit->transform());
    ++spawnCount;
}

const engine::MethodTable& EnemySpawnPoint::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<EnemySpawnPoint>({{"SpawnUnit", &EnemySpawnPoint::SpawnUnit}});
    return table;
}

} // namespace pinfolk
