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

namespace detail {
constexpr int kSineTableSize = 4096;
const float* SineTable(); // kSineTableSize + 1 entries, one cycle
// Truncation instead of std::floor, which the baseline x86-64 target does not inline.
inline float Wrap(float phase) {
    int whole = static_cast<int>(phase);
    if (phase < static_cast<float>(whole)) --whole;
    return phase - static_cast<float>(whole);
}
} // namespace detail

// Waveforms of a phase in cycles; any real phase, wrapped. Saw and square are naive (fine for sound effects).
inline float Sine(float phase) {
    static const float* table = detail::SineTable();
    const float x = detail::Wrap(phase) * detail::kSineTableSize;
    int i = static_cast<int>(x);
    if (i >= detail::kSineTableSize) i = detail::kSineTableSize - 1;
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}
inline float Triangle(float phase) {
    const float p = detail::Wrap(phase);
    return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
}
inline float Saw(float phase) {
    return 2.0f * detail::Wrap(phase) - 1.0f;
}
inline float Square(float phase, float duty = 0.5f) {
    return detail::Wrap(phase) < duty ? 1.0f : -1.0f;
}

enum class Wave { Sine, Triangle, Saw, Square };

// A phase accumulator: the frequency may change every sample (sweeps, vibrato).
class Oscillator {
  public:
    Oscillator(Wave wave, float sampleRate, float phase = 0.0f)
        : wave_(wave), invRate_(1.0f / sampleRate), phase_(phase) {}
    float Next(float frequencyHz) {
        float v = 0.0f;
        switch (wave_) {
        case Wave::Sine:
            v = Sine(phase_);
            break;
        case Wave::Triangle:
            v = Triangle(phase_);
            break;
        case Wave::Saw:
            v = Saw(phase_);
            break;
        case Wave::Square:
            v = Square(phase_);
            break;
        }
        phase_ = detail::Wrap(phase_ + frequencyHz * invRate_);
        return v;
    }

  private:
    Wave wave_;
    float invRate_;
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
    float At(float t, float gate) const {
        if (t < 0.0f) return 0.0f;
        if (t < gate) return Held(t);
        if (release <= 0.0f) return 0.0f;
        const float r = (t - gate) / release;
        return r >= 1.0f ? 0.0f : Held(gate) * (1.0f - r);
    }
    float Length(float gate) const { return gate + release; }

  private:
    float Held(float s) const {
        if (s < attack) return attack > 0.0f ? s / attack : 1.0f;
        s -= attack;
        if (s < decay) return 1.0f + (sustain - 1.0f) * (s / decay);
        return sustain;
    }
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
