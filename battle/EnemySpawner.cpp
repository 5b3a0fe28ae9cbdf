/*
 * Runs the computer opponent as a loop of picking, waiting and building. Start resets the gold and
 * the enemy lists in GameModel and makes the first pick; after that Update counts buildTimer down,
 * builds the unit picked earlier and picks the next one. The pick stays in nextType and nextUnit
 * for the whole delay, so BuildNextUnit has to run before ChooseNextUnit overwrites it. Built
 * units enter the GameModel lists, whose live miners steer later picks and whose troop count
 * decides whether an attack is ordered.
 */
#include "battle/EnemySpawner.h"

#include <string>

#include "battle/Character.h"
#include "battle/UnitsRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "model/GameModel.h"

namespace pinfolk {

// Entries whose unit is gone test false and are skipped, so the result can be smaller than the
// list's size.
int EnemySpawner::LiveCount(const std::vector<engine::Ref<engine::Transform>>& list) {
    int count = 0;
    for (const auto& unit : list)
        if (unit) ++count;
    return count;
}

void EnemySpawner::Awake() {
    enemiesRoot = engine::GameObject::Create("Enemies");
    if (!_spawnPos) _spawnPos = engine::GameObject::FindWithTag("Enemy spawn position");
}

void EnemySpawner::Start() {
    // The marker may belong to a template spawned after this object was built.
    if (!_spawnPos) _spawnPos = engine::GameObject::FindWithTag("Enemy spawn position");
    if (!_spawnPos) engine::Log::Error("EnemySpawner found no object tagged \"Enemy spawn position\"");
    Gold = 100.0f;
    GameModel::EnemyMiners.clear();
    GameModel::EnemyTroops.clear();
    GameModel::EnemyTroopObjects.clear();
    // A copy taken of the lists must see that they changed.
    ++GameModel::UnitListsVersion;
    // Must follow the clearing of the lists: the pick counts the live miners, and entries left
    // from an earlier battle would distort it.
    ChooseNextUnit();
    Instance = this;
    GameModel::EnemyDefend();
    if (_additionalGoldMinerChance == 0.0f) _additionalGoldMinerChance = 0.8f;
}

void EnemySpawner::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EnemySpawner::ChooseNextUnit() {
    const int enemyMiners = LiveCount(GameModel::EnemyMiners);
    // Above the minimum, a miner still comes when the draw exceeds the threshold, so a higher
    // threshold means fewer miners: at 0.8 about one draw in five.
    const bool miner = enemyMiners < _minGoldMiners || engine::Random::value() > _additionalGoldMinerChance;
    if (miner)
        nextType = GameModel::Level() == 2 ? UnitType::GoldMinerAlien : UnitType::GoldMiner;
    else if (!_unitTypes.empty())
        nextType =
            _unitTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_unitTypes.size())))];
    else
        nextType = UnitType::GoldMiner;

    const UnitInfo* info = UnitsRegistry::Find(nextType);
    nextUnit.reset();
    if (info) nextUnit = *info;
    // For example, a random part of 10 s and a build time of 5 s give 15 s, or 30 s when the
    // doubling below applies.
    buildTimer = engine::Random::Range(_timerBuildAddMin, _timerBuildAddMax) +
                 static_cast<float>(info ? info->buildSeconds() : 0);
    // The first battle of the campaign gives the player time: the opponent builds at half speed while its
    // miners are not outnumbered by the player's.
    if (GameModel::LocationIndex == 0 && GameModel::Level() == 0 &&
        enemyMiners >= LiveCount(GameModel::PlayerMiners))
        buildTimer *= 2.0f;
}

void EnemySpawner::Update() {
    buildTimer -= engine::Time::deltaTime();
    if (buildTimer >= 0.0f) return;
    // Any positive gold is enough, whatever the unit costs: with 10 gold a unit costing 50 is
    // built and leaves -40, and building then pauses until deliveries lift the gold above zero.
    // The pick and the timer are renewed even when nothing was built.
    if (Gold > 0.0f) BuildNextUnit();
    ChooseNextUnit();

    const float now = engine::Time::timeSinceLevelLoad();
    // Both comparisons are strict: with the defaults it takes at least four listed troops and more
    // than 25 s since the last order, or since the level loaded for the first one.
    if (static_cast<int32_t>(GameModel::EnemyTroops.size()) > minArmyForAttack &&
        now > lastAttackTime + static_cast<float>(_attackInterval)) {
        engine::Log::Info("A.I. Attack~!!");
        GameModel::EnemyAttack();
        lastAttackTime = now;
    }
}

engine::GameObject* EnemySpawner::BuildNextUnit() {
    if (!nextUnit || !_spawnPos) return nullptr;
    const engine::Prefab* prefab = engine::Resources::Load(nextUnit->resourcePath());
    if (!prefab) return nullptr;
    Gold -= static_cast<float>(nextUnit->cost());

    engine::Transform& spawn = _spawnPos->transform();
    engine::GameObject* unit = engine::Instantiate(prefab, spawn.position(), spawn.rotation());
    if (!unit) return nullptr;
    if (auto* character = unit->GetComponent<Character>()) {
        character->SetIsEnemy();
        character->SetResourceGatePosition(_spawnPos.Get());
    }
    unit->transform().set_localScale(unit->transform().localScale() * 2.0f);
    if (enemiesRoot) unit->transform().SetParent(&enemiesRoot->transform(), true);
    GameModel::AddEnemyTroop(unit->transform());
    // Miners are listed too, so that the opponent stops building them once it has enough.
    if (nextType == UnitType::GoldMiner || nextType == UnitType::GoldMinerAlien)
        GameModel::EnemyMiners.push_back(&unit->transform());
    return unit;
}

} // namespace pinfolk
