#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace pinfolk {

class Character;

// Releases an energy ball ("Game/" + `_name`) every 2 s while its unit attacks.
class ShootEnergyBall : public engine::Behaviour {
  public:
    static constexpr float kInterval = 2.0f; // seconds; the ball comes in the first frame past it

    engine::Ref<Character> _character;
    std::string _name = "EnergyBall";
    float age = 0.0f; // seconds since the last ball

    void Update() override;
};

// Homes in on the nearest opposing unit within reach, hurts it on arrival and disappears; fizzles out when
// it has no target or after 20 s.
class EnergyBall : public engine::Behaviour {
  public:
    static constexpr float kSpeed = 10.0f;       // world units per second
    static constexpr float kLifetime = 20.0f;    // seconds
    static constexpr float kAimHeight = 2.0f;    // world units above the target's position
    static constexpr float kArrival = 0.2f;      // world units from the aim point
    static constexpr float kStickyTarget = 2.0f; // a chosen target this near is kept
    // World units: opposing units farther than this when the ball appears are not chased.
    static constexpr float kReach = 40.0f;

    bool _isEnemy = false;
    float age = 0.0f; // seconds since the ball appeared
    engine::Ref<engine::Transform> target;

    // Before the ball starts: it was shot by an enemy unit and flies at the player's.
    void SetIsEnemy() { _isEnemy = true; }
    void PickNearestTarget();
    // Lets the particles fade on their own and removes the ball.
    void Fizzle();

    void Start() override;
    void Update() override;

  private:
    void Hurt(engine::GameObject& victim);
    bool done_ = false;
};

} // namespace pinfolk
