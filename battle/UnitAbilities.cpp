/*
 * Runs three per-frame behaviours that follow a unit's state: spinning spikes, a bomb and a
 * navigation radius. The spikes and the radius are small state machines: Update calls the method
 * held in stepAction, and a tick changes state by storing another method, which first runs at the
 * next Update. The bomb has a single flag instead, and it damages the opposing list of GameModel
 * before killing its own unit. References are fetched through Get at each use and checked for
 * null.
 */
#include "battle/UnitAbilities.h"

#include "battle/Character.h"
#include "battle/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "model/GameModel.h"

namespace pinfolk {

namespace {

// At this rate a sound with _maxVolme 1 takes half a second to fade in or out.
constexpr float kFadeRate = 2.0f; // volume per second

// A unit that no longer exists counts as not attacking, so the state machines fall back to their
// resting state.
bool Attacking(const engine::Ref<Character>& unit) {
    const Character* c = unit.Get();
    return c && c->IsAttacking;
}

} // namespace

// ---- spikes ----

void SpikesRotateOnAttack::IdleTick() {
    if (Attacking(_character)) EnterSpin();
    if (engine::AudioSource* audio = _audioSource.Get(); audio && audio->volume() > 0.0f)
        audio->set_volume(audio->volume() - kFadeRate * engine::Time::deltaTime());
}

void SpikesRotateOnAttack::SpinTick() {
    const float dt = engine::Time::deltaTime();
    transform().Rotate(_direction * dt, engine::Space::Self);
    // Only the next Update goes to IdleTick; the rest of this tick still runs and may still splat.
    if (!Attacking(_character)) EnterIdle();
    if (engine::AudioSource* audio = _audioSource.Get()) {
        // The splat timer stands still while the sound fades in, and it keeps its value between
        // attacks.
        if (audio->volume() < _maxVolme)
            audio->set_volume(audio->volume() + kFadeRate * dt);
        else
            splatTimer += dt;
    }
    if (!(splatTimer > splatInterval)) return;
    splatTimer = 0.0f;
    // The next gap lies between 0.4 and 0.9 seconds; a draw of 0.5, for example, gives 0.65.
    splatInterval = 0.4f + 0.5f * engine::Random::value();
    const engine::Vector3 at = transform().position();
    if (GameSounds* sounds = GameSounds::Instance) sounds->PlaySplatSounds(at);
    const Character* unit = _character.Get();
    const engine::Transform* target = unit ? unit->currentTarget.Get() : nullptr;
    // The splat sound has already played by now; only the blood needs a living reference to a
    // target with a Character.
    if (!target) return;
    if (const Character* victim = target->gameObject().GetComponent<Character>())
        if (const engine::Prefab* blood = victim->BloodTemplate())
            engine::Instantiate(blood, at, engine::Quaternion(1, 0, 0, 0));
}

// ---- bomber ----

void ExplodeNearEnemy::Update() {
    if (exploded) return;
    const Character* unit = _character.Get();
    if (!unit || unit->IsDead()) return;
    const engine::Transform* target = unit->currentTarget.Get();
    if (!target) return;
    if (engine::math::Distance(transform().position(), target->position()) < kTriggerDistance) Explode();
}

void ExplodeNearEnemy::Explode() {
    // Explode is public, so it repeats the check that Update makes: a second call does nothing.
    if (exploded) return;
    // A death that leaves the body for a while must not set the bomb off again.
    exploded = true;
    const engine::Vector3 at = transform().position();
    if (_explosion) engine::Instantiate(_explosion, at, engine::Quaternion(1, 0, 0, 0));
    Character* bomber = _character.Get();
    // The blast falls on the bomber's opponents, whichever side it fights for.
    const GameModel::UnitList& victims =
        bomber && bomber->IsEnemy() ? GameModel::PlayerTroops : GameModel::EnemyTroops;
    // Without a bomber the list is EnemyTroops and the damage is dealt with a null source.
    for (const auto& ref : victims) {
        engine::Transform* victim = ref.Get();
        if (!victim) continue;
        if (!(engine::math::Distance(victim->position(), at) < kBlastRadius)) continue;
        if (Character* hurt = victim->gameObject().GetComponent<Character>())
            hurt->TakeDamage(bomber, kBlastDamage, DamageKind::Bomb);
    }
    // Death comes last because the loop above still names the bomber as the source of the damage.
    if (bomber) bomber->Death();
}

// ---- agent radius ----

void SetAgentRadiusOnAttack::EnterNormalRadius() {
    if (engine::NavMeshAgent* agent = _agent.Get()) agent->set_radius(_radiusNormal);
    stepAction = &SetAgentRadiusOnAttack::NormalTick;
}

void SetAgentRadiusOnAttack::NormalTick() {
    if (!Attacking(_character)) return;
    // Leaving this state in the same tick queues one delayed call per attack; staying would queue
    // another every frame.
    Invoke("ApplyAttackRadius", _delay);
    EnterAttackRadius();
}

void SetAgentRadiusOnAttack::AttackRadiusTick() {
    // The return to the normal radius has no delay, unlike the widening.
    if (!Attacking(_character)) EnterNormalRadius();
}

void SetAgentRadiusOnAttack::ApplyAttackRadius() {
    if (engine::NavMeshAgent* agent = _agent.Get()) agent->set_radius(_radiusAttack);
}

const engine::MethodTable& SetAgentRadiusOnAttack::Methods() const {
    // Invoke finds the method by this text, so it must match the name passed in NormalTick.
    static const engine::MethodTable table = engine::MakeMethods<SetAgentRadiusOnAttack>({
        {"ApplyAttackRadius", &SetAgentRadiusOnAttack::ApplyAttackRadius},
    });
    return table;
}

} // namespace pinfolk
