/*
 * Makes and shapes sound sample by sample: a shared sine table, seeded noise, filters and delay
 * lines that remember earlier samples, and passes over a finished buffer that level, fade or loop
 * it. Filter coefficients are worked out when a cutoff is set, which leaves only cheap arithmetic
 * per sample. Each stateful object must be fed one stream in order, since its output depends on
 * what went before.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace engine::synth {
// Built on the first call and shared afterwards. The extra last entry closes the cycle, so that
// Sine can read table[i + 1] even at i = 4095.
const float* detail::SineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[static_cast<size_t>(i)] =
                static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineTableSize));
        return t;
    }();
    return table.data();
}

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// A xorshift step. A state of zero would stay zero for ever, which is why the constructor replaces
// a zero seed. The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and
// 1 is never reached.
float Noise::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

// At 48000 Hz, 0.5 seconds gives a level of 1/e after 24000 samples. A time of zero or less gives
// one sample of 1, then silence.
Decay::Decay(float seconds, float sampleRate)
    : factor_(seconds > 0.0f ? std::exp(-1.0f / (seconds * sampleRate)) : 0.0f) {}

// A cutoff of 0 makes the coefficient 0 and freezes the low-pass output; a high one brings it near
// 1, so the output follows the input. The memory z_ is kept, so the cutoff can move in mid-stream.
void OnePole::SetCutoff(float cutoffHz, float sampleRate) {
    a_ = 1.0f - std::exp(-kTau * std::max(cutoffHz, 0.0f) / sampleRate);
}

namespace {
struct Coefficients {
    float w, cw, alpha;
};
// The clamp keeps the cutoff under half the sample rate (23520 Hz at 48000), where the sine and so
// alpha stay positive, as a stable filter needs. The floor on q avoids a division by zero.
Coefficients Prepare(float hz, float q, float rate) {
    const float w = kTau * std::clamp(hz, 1.0f, rate * 0.49f) / rate;
    return {w, std::cos(w), std::sin(w) / (2.0f * std::max(q, 0.05f))};
}
} // namespace

// Everything is divided by a0 here so that Process need not do it. A constant input passes at gain
// 1.
Biquad Biquad::LowPass(float cutoffHz, float q, float sampleRate) {
    const auto c = Prepare(cutoffHz, q, sampleRate);
    const float a0 = 1.0f + c.alpha;
    Biquad f;
    f.b0_ = (1.0f - c.cw) * 0.5f / a0;
    f.b1_ = (1.0f - c.cw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0f * c.cw / a0;
    f.a2_ = (1.0f - c.alpha) / a0;
    return f;
}

// The three b terms sum to zero, so a constant offset is removed.
Biquad Biquad::HighPass(float cutoffHz, float q, float sampleRate) {
    const auto c = Prepare(cutoffHz, q, sampleRate);
    const float a0 = 1.0f + c.alpha;
    Biquad f;
    f.b0_ = (1.0f + c.cw) * 0.5f / a0;
    f.b1_ = -(1.0f + c.cw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0f * c.cw / a0;
    f.a2_ = (1.0f - c.alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(float centreHz, float q, float sampleRate) {
    const auto c = Prepare(centreHz, q, sampleRate);
    const float a0 = 1.0f + c.alpha;
    Biquad f;
    f.b0_ = c.alpha / a0;
    f.b1_ = 0.0f;
    f.b2_ = -c.alpha / a0;
    f.a1_ = -2.0f * c.cw / a0;
    f.a2_ = (1.0f - c.alpha) / a0;
    return f;
}

// The histories shift oldest first; the other order would overwrite x1_ and y1_ before they were
// passed on.
float Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The tangent grows without limit towards half the sample rate, hence the clamp. Only coefficients
// change here; ic1_ and ic2_ carry on, which lets a sweep run without restarting the filter.
void StateVariableFilter::Set(float cutoffHz, float q, float sampleRate) {
    g_ = std::tan(kPi * std::clamp(cutoffHz, 1.0f, sampleRate * 0.49f) / sampleRate);
    k_ = 1.0f / std::max(q, 0.05f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

// v1 is the band output and v2 the low one; high is what remains, so low + k_ * band + high equals
// the input.
StateVariableFilter::Output StateVariableFilter::Process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

// The line holds about one period: 440 Hz at 48000 gives 109 samples. At least two are kept so
// that each sample has a neighbour to be averaged with.
PluckedString::PluckedString(float frequencyHz, float sampleRate, float damping, Noise& noise)
    : line_(static_cast<size_t>(std::max(2.0f, sampleRate / std::max(frequencyHz, 1.0f)))),
      damping_(damping) {
    for (float& s : line_)
        s = noise.Next();
}

// Averaging neighbours on each trip wears down high harmonics faster than low ones, so the tone
// mellows as it fades.
float PluckedString::Next() {
    const size_t next = pos_ + 1 == line_.size() ? 0 : pos_ + 1;
    const float out = line_[pos_];
    line_[pos_] = damping_ * 0.5f * (line_[pos_] + line_[next]);
    pos_ = next;
    return out;
}

// The first echo returns at full level and later ones shrink by the feedback: with 0.5, a single 1
// comes out as 1, 1, 0.5, 0.25, one delay apart.
float Echo::Process(float x) {
    const float delayed = line_[pos_];
    const float y = x + delayed;
    line_[pos_] = x + delayed * feedback_;
    pos_ = pos_ + 1 == line_.size() ? 0 : pos_ + 1;
    return y;
}

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalize(std::span<float> samples, float peak) {
    const float current = Peak(samples);
    // Silence has no scale that reaches the peak; this avoids dividing by zero.
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& s : samples)
        s *= scale;
}

// With a count of 4 the gains are 0, 0.25, 0.5, 0.75. A count past the end is cut to the buffer,
// and zero does nothing.
void FadeIn(std::span<float> samples, size_t count) {
    count = std::min(count, samples.size());
    for (size_t i = 0; i < count; ++i)
        samples[i] *= static_cast<float>(i) / static_cast<float>(count);
}

// The gains run 1, 0.75, 0.5, 0.25 for a count of 4.
void FadeOut(std::span<float> samples, size_t count) {
    count = std::min(count, samples.size());
    const size_t start = samples.size() - count;
    for (size_t i = 0; i < count; ++i)
        samples[start + i] *= static_cast<float>(count - i) / static_cast<float>(count);
}

// The modulo folds a tail longer than the loop round again: with length 4, sample 9 lands on 1.
void WrapTail(std::vector<float>& samples, size_t length) {
    assert(length > 0 && "WrapTail needs a loop length");
    for (size_t i = length; i < samples.size(); ++i)
        samples[i % length] += samples[i];
    samples.resize(length);
}

// Sample 0 becomes samples[length], the natural successor of the last one kept, so the seam is
// continuous. The squares of the two weights sum to 1, which holds the loudness of unrelated
// material steady. A tail longer than the loop is used only up to one loop length.
void CrossfadeLoop(std::vector<float>& samples, size_t length) {
    assert(length > 0 && samples.size() > length && "CrossfadeLoop needs a tail past the loop length");
    const size_t overlap = std::min(samples.size() - length, length);
    for (size_t i = 0; i < overlap; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(overlap);
        samples[i] = samples[i] * std::sqrt(t) + samples[length + i] * std::sqrt(1.0f - t);
    }
    samples.resize(length);
}

} // namespace engine::synth
