#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/UnitInfo.h"
#include "battle/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pinfolk {

// The self-running opponent of scenes that contain it: it keeps its own gold, builds one unit after another
// at its spawn position on a random timer, and orders a general attack at most every `_attackInterval`
// seconds once its army is large enough.
class EnemySpawner : public engine::Behaviour {
  public:
    // The opponent's gold; 100 at each start. The enemy's miners add their deliveries to it.
    static inline float Gold = 100.0f;
    static inline EnemySpawner* Instance = nullptr;

    // Types built when no miner is chosen; must not be empty once a non-miner is chosen.
    std::vector<UnitType> _unitTypes;
    // Where units appear and where enemy miners deliver; the object tagged "Enemy spawn position" when unset.
    engine::Ref<engine::GameObject> _spawnPos;
    // Seconds, the random part of each build delay.
    float _timerBuildAddMin = 7.0f;
    float _timerBuildAddMax = 14.0f;
    // Below this many live enemy miners the next unit is a miner.
    int32_t _minGoldMiners = 4;
    // Seconds between two attack orders, at least.
    int32_t _attackInterval = 25;
    // A miner is also chosen when a uniform random number exceeds it; 0 becomes 0.8 after the first choice.
    float _additionalGoldMinerChance = 0.0f;
    // An attack needs more enemy units than this.
    int32_t minArmyForAttack = 3;

    // Seconds to the next build.
    float buildTimer = 0.0f;
    // Seconds since the scene loaded, at the last attack order.
    float lastAttackTime = 0.0f;
    std::optional<UnitInfo> nextUnit;
    UnitType nextType = UnitType::GoldMiner;
    // "Enemies", the parent of the built units.
    engine::Ref<engine::GameObject> enemiesRoot;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Chooses the next unit and restarts the build timer.
    void ChooseNextUnit();
    // Builds `nextUnit` at the spawn position and pays for it; none when its template is missing.
    engine::GameObject* BuildNextUnit();
    static int LiveCount(const std::vector<engine::Ref<engine::Transform>>& list);
};

} // namespace pinfolk
