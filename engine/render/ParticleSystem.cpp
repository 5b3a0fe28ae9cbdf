/*
 * Runs particle emitters on the CPU. Enabled components sit in one shared list, and Simulate
 * spends each time step on the start delay, then on emission, then on moving the particles.
 * Particles from the rate, from bursts and from direct Emit calls all pass through EmitOne, which
 * enforces maxParticles. Play and Stop mainly set the flags and counters that Simulate reads.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ComponentList.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;

ComponentList<ParticleSystem>& Systems() {
    static ComponentList<ParticleSystem> list;
    return list;
}

// The multiplier spreads consecutive counter values over 32 bits. The final | 1 keeps the seed
// from being zero, which marks an unseeded system and would hold the generator at zero for good.
uint32_t NextSeed() {
    static uint32_t counter = 0;
    return (++counter * 2654435761u) | 1u;
}

template <class F> void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F&& f) {
    if (!withChildren) {
        f(self);
        return;
    }
    for (ParticleSystem* ps : self.gameObject().GetComponentsInChildren<ParticleSystem>(true))
        f(*ps);
}

} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::all() {
    return Systems().items();
}

void ParticleSystem::Awake() {
    if (!rng_) rng_ = NextSeed();
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, 4096)));
}

void ParticleSystem::OnEnable() {
    Systems().Add(this, slot_);
    // Passes false so that enabling starts this system alone; children follow their own
    // playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Systems().Remove(slot_);
}

// A xorshift generator. Only the top 24 bits are used, which a float holds exactly, so the result
// stays below 1.
float ParticleSystem::Random01() {
    if (!rng_) rng_ = NextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) {
        // A finished cycle that does not loop counts as playing until its last particle dies, so
        // Play is ignored until then.
        if (ps.playing_) return;
        ps.playing_ = true;
        ps.emittingPhase_ = true;
        ps.cycleTime_ = 0;
        ps.delayLeft_ = std::max(ps.startDelay, 0.0f);
        ps.emitAccumulator_ = 0;
        ps.burstFired_.assign(ps.emission.bursts.size(), 0);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(*this, withChildren, [behavior](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.emittingPhase_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are dropped, not postponed.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos{0, 0, 0}, dir{0, 0, 1};
    switch (shape) {
    case ParticleSystemShape::Cone: {
        // The square root spreads starts evenly over the disc. The same r sets the tilt: with a 25
        // degree angle, r = 0.5 leans 12.5 degrees and the rim the full 25.
        float a = Random01() * 2 * kPi, r = std::sqrt(Random01());
        Vector2 radial{std::cos(a), std::sin(a)};
        pos = Vector3(radial * (r * shapeRadius), 0.0f);
        float tilt = r * shapeAngle * math::kDeg2Rad;
        dir = {radial.x * std::sin(tilt), radial.y * std::sin(tilt), std::cos(tilt)};
        break;
    }
    case ParticleSystemShape::Sphere:
    case ParticleSystemShape::Hemisphere:
    case ParticleSystemShape::Point: {
        // An even z with an even angle gives evenly spread directions.
        float z = Random01() * 2 - 1, a = Random01() * 2 * kPi, s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {s * std::cos(a), s * std::sin(a), z};
        if (shape == ParticleSystemShape::Hemisphere) dir.z = std::fabs(dir.z);
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
        if (shape != ParticleSystemShape::Point) pos = dir * (shapeRadius * std::cbrt(Random01()));
        break;
    }
    }
    Particle p;
    p.lifetime = std::max(startLifetime.Evaluate(Random01()), 1e-3f);
    p.size = startSize.Evaluate(Random01());
    Vector3 velocity = dir * startSpeed.Evaluate(Random01());
    // World particles are converted once, at birth, so later movement of the object leaves them
    // alone.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().rotation() * velocity;
    } else {
        p.position = pos;
        p.velocity = velocity;
    }
    p.color = randomStartColor ? Lerp(startColor, startColor2, Random01()) : startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_ && emittingPhase_) {
        float step = dt;
        if (delayLeft_ > 0) {
            // A delay of 0.3 and a step of 0.5 leave 0.2 seconds for emission.
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        if (step > 0 && delayLeft_ <= 0) {
            const float cycle = std::max(duration, 1e-3f);
            float t0 = cycleTime_, t1 = t0 + step;
            if (emission.enabled) {
                // Carries the fraction between steps: 10 a second at 0.016 s adds 0.16, so the
                // seventh step emits one and keeps 0.12.
                emitAccumulator_ += std::max(emission.rateOverTime, 0.0f) * step;
                int n = static_cast<int>(emitAccumulator_);
                emitAccumulator_ -= static_cast<float>(n);
                Emit(n);
                if (burstFired_.size() != emission.bursts.size())
                    burstFired_.assign(emission.bursts.size(), 0);
                for (size_t i = 0; i < emission.bursts.size(); ++i) {
                    const ParticleBurst& b = emission.bursts[i];
                    // Catches up on several firings in one step: time 1, interval 0.5 and 3 cycles
                    // fire twice if the first step to reach them ends at 1.6.
                    while (burstFired_[i] < std::max(b.cycles, 1)) {
                        float at = b.time + static_cast<float>(burstFired_[i]) * b.interval;
                        if (at > t1 || at >= cycle) break;
                        Emit(b.count);
                        ++burstFired_[i];
                    }
                }
            }
            if (t1 >= cycle) {
                if (looping) {
                    // Keeps the overshoot: 5.02 in a 5 second cycle continues at 0.02.
                    cycleTime_ = std::fmod(t1, cycle);
                    std::fill(burstFired_.begin(), burstFired_.end(), 0);
                } else {
                    cycleTime_ = cycle;
                    emittingPhase_ = false;
                }
            } else {
                cycleTime_ = t1;
            }
        }
    }

    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0)
        gravity = transform().InverseTransformDirection(gravity);
    // The clamp stops a large drag * dt from reversing the velocity.
    const float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one still gets its
            // step. Order is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (playing_ && !emittingPhase_ && particles_.empty()) playing_ = false;
}

} // namespace engine
