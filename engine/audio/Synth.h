#pragma once
#include <cstdint>
#include <span>
#include <vector>

// Building blocks for sounds made at start-up: oscillators, noise, envelopes, filters and buffer helpers.
// Everything is deterministic for a given seed and takes the sample rate it runs at.
namespace engine::synth {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

float MidiToHz(float note); // 69 = A4 = 440 Hz

// Waveforms of a phase in cycles; any real phase, wrapped. Saw and square are naive (fine for sound effects).
float Sine(float phase);
float Triangle(float phase);
float Saw(float phase);
float Square(float phase, float duty = 0.5f);

enum class Wave { Sine, Triangle, Saw, Square };

// A phase accumulator: the frequency may change every sample (sweeps, vibrato).
class Oscillator {
  public:
    Oscillator(Wave wave, float sampleRate, float phase = 0.0f)
        : wave_(wave), rate_(sampleRate), phase_(phase) {}
    float Next(float frequencyHz);

  private:
    Wave wave_;
    float rate_;
    float phase_;
};

// White noise in [-1, 1] from its own seeded stream (it never touches the game's random numbers).
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next() { return Uniform() * 2.0f - 1.0f; }
    float Uniform(); // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

  private:
    uint32_t state_;
};

// Attack, decay to sustain level, hold while the gate is open, then release; seconds and 0..1 levels.
struct Adsr {
    float attack = 0.01f, decay = 0.1f, sustain = 0.7f, release = 0.2f;
    // Level at `t` seconds after the note began, for a note held for `gate` seconds.
    float At(float t, float gate) const;
    float Length(float gate) const { return gate + release; }
};

// Exponential fall from 1: the level is multiplied by a constant each sample.
class Decay {
  public:
    // `seconds` is the time constant: the level is 1/e after it.
    Decay(float seconds, float sampleRate);
    float Next() {
        const float v = level_;
        level_ *= factor_;
        return v;
    }

  private:
    float level_ = 1.0f;
    float factor_;
};

// One-pole smoothing filter: low-pass output, or the high-pass rest of the input.
class OnePole {
  public:
    OnePole(float cutoffHz, float sampleRate) { SetCutoff(cutoffHz, sampleRate); }
    void SetCutoff(float cutoffHz, float sampleRate);
    float LowPass(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }
    float HighPass(float x) { return x - LowPass(x); }

  private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

// Second-order filter with the usual cookbook shapes.
class Biquad {
  public:
    static Biquad LowPass(float cutoffHz, float q, float sampleRate);
    static Biquad HighPass(float cutoffHz, float q, float sampleRate);
    static Biquad BandPass(float centreHz, float q, float sampleRate); // 0 dB at the centre
    float Process(float x);

  private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// State-variable filter that stays stable while its cutoff moves every sample (filter sweeps).
class StateVariableFilter {
  public:
    struct Output {
        float low, band, high;
    };
    void Set(float cutoffHz, float q, float sampleRate);
    Output Process(float x);

  private:
    float g_ = 0.1f, k_ = 1.0f, a1_ = 1, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// A plucked string (a noise burst circulating through a damped delay line).
class PluckedString {
  public:
    // `damping` in (0, 1]: how much of each round trip survives; 0.996 rings, 0.95 thuds.
    PluckedString(float frequencyHz, float sampleRate, float damping, Noise& noise);
    float Next();

  private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float damping_;
};

// Feedback echo of `delaySamples`.
class Echo {
  public:
    Echo(size_t delaySamples, float feedback)
        : line_(delaySamples ? delaySamples : 1, 0.0f), feedback_(feedback) {}
    // The input with its echoes added.
    float Process(float x);

  private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float feedback_;
};

float Peak(std::span<const float> samples);
// Scales so the loudest sample is `peak` (silence stays silent).
void Normalize(std::span<float> samples, float peak);
// Linear fades over the first or last `count` samples.
void FadeIn(std::span<float> samples, size_t count);
void FadeOut(std::span<float> samples, size_t count);
// Loop makers: the buffer holds the loop of `length` samples plus a tail that ran past its end; both cut
// the tail off so the clip plays round its end without a click.
// WrapTail adds the tail onto the start (notes still ringing at the end are heard at the beginning).
void WrapTail(std::vector<float>& samples, size_t length);
// CrossfadeLoop fades the start in under the tail (equal power), for continuous textures such as noise.
void CrossfadeLoop(std::vector<float>& samples, size_t length);

} // namespace engine::synth
