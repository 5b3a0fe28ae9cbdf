/*
 * Shoots homing balls and steers them to their victims. ShootEnergyBall times the shots of its
 * unit and marks a ball as hostile when the unit carries the enemy tag; that mark must be set
 * before the ball's Start, which uses it to choose between the two unit lists in GameModel. From
 * then on the ball follows the one target it picked, and Update ends it through either Hurt or
 * Fizzle. Both set done_, so a ball already finished does nothing more.
 */
#include "battle/EnergyBall.h"

#include <limits>

#include "battle/Character.h"
#include "battle/DestroyAfterTime.h"
#include "battle/ProjectileStats.h"
#include "battle/TemplateSpawner.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kTemplateFolder = "Game/";

// One ball's damage: a whole number from 7 to 14.
float BallDamage() {
    return static_cast<float>(engine::Random::Range(7, 15));
}

} // namespace

void ShootEnergyBall::Update() {
    const Character* unit = _character.Get();
    // A ball comes only from a unit in a fight, never from a defender at rest or a falling unit.
    if (!unit || unit->IsDead() || !unit->IsAttacking) {
        // Waiting time does not carry over between fights: the first ball comes more than 2 s
        // after the attack begins.
        age = 0.0f;
        return;
    }
    age += engine::Time::deltaTime();
    if (!(age > kInterval)) return;
    engine::GameObject* ball = TemplateSpawner::Spawn(kTemplateFolder + _name, transform().position());
    if (ball) {
        ++ProjectileStats::energyBalls;
        if (unit->gameObject().tag() == kEnemyTag)
            if (EnergyBall* energy = ball->GetComponent<EnergyBall>()) energy->SetIsEnemy();
    }
    // Restarts even when the template could not be spawned, so a failed shot is retried after a
    // full interval and not every frame.
    age = 0.0f;
}

void EnergyBall::Start() {
    PickNearestTarget();
}

// Leaves the target unset when no opposing unit is within reach; the first Update then lets the
// ball fizzle out.
void EnergyBall::PickNearestTarget() {
    const GameModel::UnitObjectList& candidates =
        _isEnemy ? GameModel::PlayerTroopObjects : GameModel::EnemyTroopObjects;
    const engine::Vector3 own = transform().position();
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& ref : candidates) {
        engine::GameObject* unit = ref.Get();
        if (!unit) continue;
        const float d = engine::math::Distance(own, unit->transform().position());
        if (!(d < nearest) || !(d < kReach)) continue;
        nearest = d;
        const engine::Transform* chosen = target.Get();
        // A target already within 2 units is kept even if a nearer one follows in the list: with
        // units at 1.5 and then 1.0 the first stays, while with 10 and then 5 the second replaces
        // it.
        if (chosen && engine::math::Distance(own, chosen->position()) <= kStickyTarget) continue;
        target = &unit->transform();
    }
}

void EnergyBall::Update() {
    if (done_) return;
    const float dt = engine::Time::deltaTime();
    age += dt;
    engine::Transform* aimAt = target.Get();
    // A target lost in flight is not replaced; the ball ends here instead.
    if (!aimAt || age > kLifetime) {
        // A ball that arrives in the frame its time runs out still hits.
        if (aimAt) {
            const engine::Vector3 aim = aimAt->position() + engine::Vector3(0.0f, kAimHeight, 0.0f);
            const engine::Vector3 next = engine::math::MoveTowards(transform().position(), aim, kSpeed * dt);
            if (engine::math::Distance(next, aim) < kArrival) {
                transform().set_position(next);
                Hurt(aimAt->gameObject());
                return;
            }
        }
        Fizzle();
        return;
    }
    const engine::Vector3 aim = aimAt->position() + engine::Vector3(0.0f, kAimHeight, 0.0f);
    transform().set_position(engine::math::MoveTowards(transform().position(), aim, kSpeed * dt));
    if (engine::math::Distance(transform().position(), aim) < kArrival) Hurt(aimAt->gameObject());
}

void EnergyBall::Hurt(engine::GameObject& victim) {
    done_ = true;
    if (Character* unit = victim.GetComponent<Character>()) {
        // A skeleton takes no damage, yet the ball is used up on it all the same.
        if (unit->UnitType != UnitType::Skeleton) {
            unit->TakeDamage(nullptr, BallDamage(), DamageKind::EnergyBall);
            // Bots are hit twice with separate draws, so one ball deals them 14 to 28 in total.
            if (unit->UnitType == UnitType::Bot || unit->UnitType == UnitType::BotAlien)
                unit->TakeDamage(nullptr, BallDamage(), DamageKind::EnergyBall);
        }
    }
    engine::Destroy(&gameObject());
}

void EnergyBall::Fizzle() {
    done_ = true;
    for (engine::ParticleSystem* particles :
         gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->emission.enabled = false;
        engine::GameObject& holder = particles->gameObject();
        if (!holder.GetComponent<DestroyAfterTime>())
            holder.AddComponent<DestroyAfterTime>()->TimerMax = 1.0f;
        // Detached before the ball is destroyed, since children would go with it and the particles
        // would vanish at once. The timer above then removes the detached holder.
        holder.transform().SetParent(nullptr, true);
    }
    engine::Destroy(&gameObject());
}

} // namespace pinfolk
