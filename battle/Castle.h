#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct Prefab;
}

namespace pinfolk {

class Character;

// One destructible piece of a castle, tagged "Player Castle" or "Enemy Castle" by its side. Attackers lower
// `lives` through TakeDamage; in the first frame it is 0 or less the piece is replaced by its broken version
// with an explosion and removed.
class Castle : public engine::Behaviour {
  public:
    // Hit points; the piece falls when they are 0 or less.
    float lives = 100.0f;
    // World units added to an attacker's stopping distance.
    float size = 0.0f;
    // Broken version created where the piece stood; none leaves only the explosion.
    const engine::Prefab* fracture = nullptr;
    // The fall of this piece wins the battle when it is tagged "Enemy Castle".
    bool _victoryOnDestroy = false;

    // Lowers `lives` with the frame's other blows (battle/Damage.h).
    void TakeDamage(const Character* attacker, float amount);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    std::vector<engine::Ref<Castle>>* listedIn_ = nullptr;
    void Fall();
};

} // namespace pinfolk
