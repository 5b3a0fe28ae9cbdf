#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Texture2D;

// A value drawn afresh for each particle, evenly between min and max.
struct MinMaxCurve {
    float min = 0, max = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : min(constant), max(constant) {}
    MinMaxCurve(float lo, float hi) : min(lo), max(hi) {}
    float Evaluate(float t01) const { return min + (max - min) * t01; }
};

struct ParticleBurst {
    float time = 0; // seconds into the cycle
    int count = 10;
    int cycles = 1;         // how many times the burst fires in each cycle
    float interval = 0.01f; // seconds between those firings
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShape { Cone, Sphere, Hemisphere, Point };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// Emits camera-facing particles. Simulated in the effects phase with scaled time, drawn as billboards.
// It draws from its own random stream, so effects never change the game's random numbers.
//  Play      starts (or restarts after Stop) a cycle of `duration` seconds; does nothing while playing.
//  Stop      ends the emission; live particles run out their lives unless cleared.
//  A cycle that is not looping stops emitting at its end and stops playing when its last particle dies.
class ParticleSystem : public Behaviour {
  public:
    // ---- main ----
    float duration = 5.0f; // seconds a cycle, > 0
    bool looping = true;
    bool playOnAwake = true;         // starts playing each time it is enabled
    float startDelay = 0;            // seconds before the first cycle
    MinMaxCurve startLifetime{5.0f}; // seconds
    MinMaxCurve startSpeed{5.0f};    // world units a second
    MinMaxCurve startSize{1.0f};     // world units
    Color startColor = Color::White();
    // With randomStartColor each particle takes a colour between startColor and startColor2.
    bool randomStartColor = false;
    Color startColor2 = Color::White();
    float gravityModifier = 0; // multiples of 9.81 units/s^2 downwards
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;

    // ---- emission ----
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles a second
        std::vector<ParticleBurst> bursts;
    } emission;

    // ---- shape: where particles start and which way they fly (a cone opens along the object's +Z) ----
    ParticleSystemShape shape = ParticleSystemShape::Cone;
    float shapeAngle = 25.0f; // degrees, cone
    float shapeRadius = 1.0f; // world units

    // ---- over the lifetime ----
    bool fadeOut = false;        // alpha falls to 0 at the end of a life
    float endSizeMultiplier = 1; // size at the end of a life, as a multiple of the start size
    float drag = 0;              // fraction of speed lost a second, 0..1

    std::shared_ptr<Texture2D> texture; // none: a soft round dot
    bool additive = false;              // particles add light (fire, sparks) instead of covering

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances by `seconds` (what the effects phase does each frame).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emittingPhase_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return cycleTime_; } // seconds into the current cycle

    struct Particle {
        Vector3 position; // world or local, by simulationSpace
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    static const std::vector<ParticleSystem*>& all();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void EmitOne();
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emittingPhase_ = false;
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float emitAccumulator_ = 0;
    std::vector<int> burstFired_; // firings of each burst done in this cycle
    uint32_t rng_ = 0;
    int slot_ = -1;
};

} // namespace engine
