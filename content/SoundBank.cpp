/*
 * Synthesises the game's sound effects and looping music in code, once, and hands them out by
 * name. Small Add functions mix tones and filtered noise into a buffer of mono samples at 48 kHz,
 * and one function per sound or music layer combines them. A table of recipes names each sound,
 * and the build runs the layers on several threads, sums them, makes the clips and sorts them by
 * name. The public lookups build the bank first if needed, except for the fixed list of attack
 * groups. After the build the bank is only read.
 */
#include "content/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace pinfolk {
namespace {

using namespace engine::synth;

// The integer rate labels the finished clips and the float one drives the synthesis. The two must
// stay equal, or sounds would play at the wrong pitch and speed.
constexpr int kRate = 48000;
constexpr float kRateF = 48000.0f;

using Buffer = std::vector<float>;

// Turns seconds into a whole number of samples, rounding down: 0.5 s is 24000. Negative times give
// 0, because converting a negative float to an unsigned size is undefined.
size_t S(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * kRateF);
}
float T(size_t sample) {
    return static_cast<float>(sample) / kRateF;
}
Buffer Make(float seconds) {
    return Buffer(S(seconds), 0.0f);
}

// A one-off sound: a short fade so the cut does not click, then its loudness.
Buffer Finish(Buffer b, float peak) {
    // The fade runs before the scaling, so the level is set from the samples that will be heard.
    FadeOut(b, S(0.01f));
    Normalize(b, peak);
    return b;
}

// A sine gliding exponentially from f0 to f1 (time constant `glide`), falling away with `tau`.
void AddThump(Buffer& b, float start, float f0, float f1, float glide, float tau, float amp) {
    Oscillator osc(Wave::Sine, kRateF);
    Decay env(tau, kRateF);
    const size_t s0 = S(start);
    // Seven time constants leave about 0.0009 of the start level, so stopping there is not heard.
    // The comparison before the subtraction matters because sizes are unsigned: a start beyond the
    // buffer gives 0 samples instead of a huge count. The other Add functions use the same guard.
    const size_t n = std::min(S(tau * 7.0f), b.size() > s0 ? b.size() - s0 : 0);
    for (size_t i = 0; i < n; ++i) {
        // The distance to f1 shrinks to 37% in each `glide` seconds. For a thump from 75 to 30 Hz
        // with a glide of 0.15, the pitch after 0.15 s is 30 + 45 * 0.37, about 47 Hz.
        const float f = f1 + (f0 - f1) * std::exp(-T(i) / glide);
        // Adds to what is there, so layers can be mixed in one buffer and may overlap.
        b[s0 + i] += osc.Next(f) * env.Next() * amp;
    }
}

// Noise through a filter, with a few milliseconds of attack and an exponential fall.
void AddNoise(Buffer& b, Noise& noise, Biquad filter, float start, float attack, float tau, float amp) {
    Decay env(tau, kRateF);
    const size_t s0 = S(start);
    // At least one sample of attack, so a burst begins at zero even when the attack is shorter
    // than a sample. An attack of 0.0003 s gives 14 samples.
    const size_t a = std::max<size_t>(1, S(attack));
    const size_t n = std::min(S(attack + tau * 7.0f), b.size() > s0 ? b.size() - s0 : 0);
    for (size_t i = 0; i < n; ++i) {
        const float rise = i < a ? static_cast<float>(i) / static_cast<float>(a) : 1.0f;
        // The decay is not advanced during the attack, so it starts from its full level once the
        // rise is over. That is why the length above is the attack plus seven time constants.
        const float level = i < a ? 1.0f : env.Next();
        b[s0 + i] += filter.Process(noise.Next()) * rise * level * amp;
    }
}

// Inharmonic partials that ring and fade: metal, bells.
struct Partial {
    // `ratio` multiplies the base frequency, `amp` is relative to the whole sound's loudness, and
    // `tau` is this partial's own fade time in seconds.
    float ratio, amp, tau;
};
// Each partial has its own oscillator, decay and length, so short ones stop early while long ones
// ring on. A partial with a tau of 0.28 would last 1.96 s, but a 0.7 s buffer cuts it off there.
void AddPartials(Buffer& b, float start, float base, std::initializer_list<Partial> partials, float amp) {
    const size_t s0 = S(start);
    for (const Partial& p : partials) {
        Oscillator osc(Wave::Sine, kRateF);
        Decay env(p.tau, kRateF);
        const size_t n = std::min(S(p.tau * 7.0f), b.size() > s0 ? b.size() - s0 : 0);
        for (size_t i = 0; i < n; ++i)
            b[s0 + i] += osc.Next(base * p.ratio) * env.Next() * p.amp * amp;
    }
}

// The higher a partial, the faster it fades, so the strike is bright and the tail settles to the
// plain note. With a tau of 0.25 the top partial has a tau of only 0.045. `note` is a MIDI note
// number.
void AddBell(Buffer& b, float start, float note, float tau, float amp) {
    AddPartials(b, start, MidiToHz(note),
                {{1.0f, 1.0f, tau},
                 {2.76f, 0.45f, tau * 0.55f},
                 {5.40f, 0.2f, tau * 0.3f},
                 {8.93f, 0.1f, tau * 0.18f}},
                amp);
}

// Two slightly detuned saws through a filter that opens with the envelope.
void AddBrass(Buffer& b, float start, float gate, float note, float amp) {
    const Adsr env{0.03f, 0.12f, 0.75f, 0.12f};
    const float f = MidiToHz(note);
    Oscillator a(Wave::Saw, kRateF), c(Wave::Saw, kRateF, 0.37f);
    StateVariableFilter lp;
    const size_t s0 = S(start);
    const size_t n = std::min(S(env.Length(gate)), b.size() > s0 ? b.size() - s0 : 0);
    for (size_t i = 0; i < n; ++i) {
        const float t = T(i);
        const float e = env.At(t, gate);
        // The cutoff follows the envelope, from 350 Hz at level 0 to 3550 Hz at level 1. It is
        // refreshed every 32 samples, 1500 times a second, to save work. Sample 0 is included, so
        // the filter is set before its first use.
        if (i % 32 == 0) lp.Set(350.0f + 3200.0f * e, 0.9f, kRateF);
        // `Sine` takes its argument in cycles, so this is a 5.5 Hz wobble of 0.4%. It waits 0.15
        // s, which leaves the start of a note steady.
        const float vibrato = t > 0.15f ? 1.0f + 0.004f * Sine(5.5f * t) : 1.0f;
        // The second saw is 0.4% sharp. At MIDI note 72, about 523 Hz, the two are some 2 Hz apart
        // and beat slowly against each other.
        const float x = 0.5f * (a.Next(f * vibrato) + c.Next(f * vibrato * 1.004f));
        b[s0 + i] += lp.Process(x).low * e * amp;
    }
}

// A plucked string with a soft sine body, faded to nothing by the end of `ring` seconds.
void AddPluck(Buffer& b, Noise& noise, float start, float note, float ring, float amp) {
    const float f = MidiToHz(note);
    PluckedString string(f, kRateF, 0.996f, noise);
    Oscillator body(Wave::Sine, kRateF);
    Decay bodyEnv(0.35f, kRateF);
    OnePole soften(2800.0f, kRateF);
    const size_t s0 = S(start);
    const size_t n = std::min(S(ring), b.size() > s0 ? b.size() - s0 : 0);
    const size_t fade = n / 3;
    for (size_t i = 0; i < n; ++i) {
        // The last third falls in a straight line. With n = 3000 the fade is 1000 samples: the
        // gain is 1 at i = 2000 and 0.001 at the last sample. When n is below 3 the fade is 0 and
        // the condition never holds, so there is no division by zero.
        const float tailGain = i + fade >= n ? static_cast<float>(n - i) / static_cast<float>(fade) : 1.0f;
        // A rise over 96 samples, 2 ms, keeps the start from clicking.
        const float attack = std::min(1.0f, static_cast<float>(i) / 96.0f);
        const float x = soften.LowPass(string.Next()) * 0.6f + body.Next(f) * bodyEnv.Next() * 0.5f;
        b[s0 + i] += x * attack * tailGain * amp;
    }
}

// A soft chord tone: two detuned triangles, low-passed, slow in and out.
void AddPad(Buffer& b, float start, float gate, float note, float amp) {
    const Adsr env{0.15f, 0.4f, 0.7f, 0.6f};
    const float f = MidiToHz(note);
    Oscillator a(Wave::Triangle, kRateF), c(Wave::Triangle, kRateF, 0.25f);
    OnePole lp(1400.0f, kRateF);
    const size_t s0 = S(start);
    const size_t n = std::min(S(env.Length(gate)), b.size() > s0 ? b.size() - s0 : 0);
    for (size_t i = 0; i < n; ++i) {
        // One triangle is 0.3% flat and the other 0.3% sharp, so the pair stays centred on the
        // note.
        const float x = a.Next(f * 0.997f) + c.Next(f * 1.003f);
        b[s0 + i] += lp.LowPass(x) * env.At(T(i), gate) * amp;
    }
}

// A sawtooth voice through three formant filters: a shouted vowel.
void AddVowel(Buffer& b, Noise& noise, float start, float length, float f0, float f0End,
              std::initializer_list<float> formants, float amp) {
    std::vector<Biquad> filters;
    for (float f : formants)
        filters.push_back(Biquad::BandPass(f, 6.0f, kRateF));
    Oscillator glottis(Wave::Saw, kRateF);
    const size_t s0 = S(start);
    const size_t n = std::min(S(length), b.size() > s0 ? b.size() - s0 : 0);
    const size_t breath = S(0.03f);
    for (size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        const float voiced = i < breath ? static_cast<float>(i) / static_cast<float>(breath) : 1.0f;
        // For the first 30 ms the voice fades in while the noise falls from 1.2 to 0.2, which
        // gives the breathy "h". After that 0.2 of noise stays under the voice, whose pitch slides
        // evenly from f0 to f0End.
        const float x = glottis.Next(f0 + (f0End - f0) * u) * voiced + noise.Next() * (1.2f - voiced);
        float y = 0.0f;
        float weight = 1.0f;
        for (Biquad& f : filters) {
            y += f.Process(x) * weight;
            // Each further formant counts for less: the weights are 1, 0.6 and 0.36, so the order
            // of the list matters.
            weight *= 0.6f;
        }
        // Full level until u reaches 0.875, then a straight fall over the last eighth of the
        // sound.
        const float env = std::min(1.0f, (1.0f - u) * 8.0f);
        b[s0 + i] += y * env * amp;
    }
}

// ---- the sounds ----

Buffer Button() {
    Buffer b = Make(0.07f);
    // Sounds that need noise own a generator with a fixed seed. The threads of the build therefore
    // share no random state, and the result does not depend on which thread makes which sound.
    Noise noise(11);
    Oscillator osc(Wave::Sine, kRateF);
    Decay env(0.012f, kRateF);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = T(i);
        // The pitch drops from 1500 to 900 Hz in the first 30 ms and then holds. Plain assignment
        // works here because nothing has been mixed in yet; the click below has to come after it.
        b[i] = osc.Next(1500.0f - 600.0f * std::min(t / 0.03f, 1.0f)) * env.Next();
    }
    AddNoise(b, noise, Biquad::HighPass(3000.0f, 0.7f, kRateF), 0.0f, 0.0005f, 0.002f, 0.4f);
    return Finish(std::move(b), 0.5f);
}

Buffer SelectZone() {
    Buffer b = Make(0.16f);
    // Two notes a fifth apart; the second enters at 0.06 s over the tail of the first.
    for (auto [start, f] : {std::pair{0.0f, 880.0f}, std::pair{0.06f, 1320.0f}}) {
        Oscillator osc(Wave::Triangle, kRateF);
        Decay env(0.025f, kRateF);
        for (size_t i = S(start); i < b.size(); ++i)
            b[i] += osc.Next(f) * env.Next();
    }
    return Finish(std::move(b), 0.45f);
}

// Three short rising notes, then a fourth held from 0.36 s. A quieter note and six bells start
// with the held one.
Buffer ZoneUnlocked() {
    Buffer b = Make(1.8f);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddBrass(b, 0.12f * static_cast<float>(i), i == 3 ? 0.7f : 0.1f, notes[i], 0.5f);
    AddBrass(b, 0.36f, 0.7f, 76, 0.25f);
    for (int i = 0; i < 6; ++i)
        AddBell(b, 0.36f + 0.08f * static_cast<float>(i), 96.0f + (i % 3) * 4.0f, 0.25f, 0.08f);
    // The last bell starts at 0.76 s and would ring for 1.75 s, past the end at 1.8 s. This longer
    // fade hides the cut; the 10 ms one in Finish comes on top.
    FadeOut(b, S(0.3f));
    return Finish(std::move(b), 0.6f);
}

Buffer SoldierReady(int variant) {
    Buffer b = Make(0.32f);
    Noise noise(21 + static_cast<uint32_t>(variant));
    if (variant == 0)
        AddVowel(b, noise, 0.0f, 0.26f, 165.0f, 130.0f, {750.0f, 1250.0f, 2600.0f}, 1.0f); // "hah"
    else
        AddVowel(b, noise, 0.0f, 0.28f, 150.0f, 120.0f, {500.0f, 900.0f, 2400.0f}, 1.0f); // "hoh"
    return Finish(std::move(b), 0.6f);
}

Buffer RobotReady() {
    Buffer b = Make(0.75f);
    const float beeps[] = {880.0f, 1175.0f, 1760.0f};
    for (int k = 0; k < 3; ++k) {
        Oscillator sq(Wave::Square, kRateF), ring(Wave::Sine, kRateF);
        // These loops write without checking for the end of the buffer. The beeps end at 0.4 s and
        // the sweep at 0.47 + 0.25 = 0.72 s, inside the 0.75 s made above; longer times need a
        // longer buffer.
        const size_t s0 = S(0.15f * static_cast<float>(k));
        const size_t n = S(0.1f);
        for (size_t i = 0; i < n; ++i) {
            // Ramps of 120 samples, 2.5 ms, at both ends of a beep, with full level between them.
            const float e =
                std::min(1.0f, std::min(static_cast<float>(i), static_cast<float>(n - i)) / 120.0f);
            // The 60 Hz sine swings the level between 0.2 and 1.0, which roughens the beep.
            b[s0 + i] += sq.Next(beeps[k]) * (0.6f + 0.4f * ring.Next(60.0f)) * e * 0.3f;
        }
    }
    Oscillator sweep(Wave::Square, kRateF);
    OnePole lp(2500.0f, kRateF);
    const size_t s0 = S(0.47f);
    const size_t n = S(0.25f);
    for (size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        const float crushed = std::round(sweep.Next(900.0f - 600.0f * u) * 4.0f) / 4.0f;
        b[s0 + i] += lp.LowPass(crushed) * (1.0f - u) * 0.35f;
    }
    return Finish(std::move(b), 0.5f);
}

Buffer GoblinReady() {
    Buffer b = Make(0.62f);
    Biquad formant = Biquad::BandPass(2100.0f, 2.0f, kRateF);
    Oscillator voice(Wave::Triangle, kRateF);
    for (int k = 0; k < 3; ++k) {
        const size_t s0 = S(0.18f * static_cast<float>(k));
        const size_t n = S(0.13f);
        for (size_t i = 0; i < n; ++i) {
            const float t = T(i);
            const float u = static_cast<float>(i) / static_cast<float>(n);
            // Each chirp starts near 760 Hz, wobbles by 90 Hz 18 times a second and sinks by 120
            // Hz over its length. Each one lies 40 Hz above the one before.
            const float f = 760.0f + 90.0f * Sine(18.0f * t) - 120.0f * u + 40.0f * static_cast<float>(k);
            // Half a sine period: zero at both ends, so the chirps need no separate fade.
            const float e = std::sin(kPi * u);
            const float x = voice.Next(f);
            b[s0 + i] += (x * 0.5f + formant.Process(x)) * e;
        }
    }
    return Finish(std::move(b), 0.5f);
}

Buffer WizardReady() {
    Buffer b = Make(1.3f);
    const float notes[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i)
        AddBell(b, 0.09f * static_cast<float>(i), notes[i], 0.35f, 0.5f);
    // The pads hold the first two bell notes an octave lower: 76 under 88 and 83 under 95.
    AddPad(b, 0.0f, 0.5f, 76, 0.25f);
    AddPad(b, 0.0f, 0.5f, 83, 0.2f);
    return Finish(std::move(b), 0.55f);
}

Buffer Sword(int variant) {
    Buffer b = Make(0.7f);
    Noise noise(31 + static_cast<uint32_t>(variant));
    const float base = 2300.0f + 420.0f * static_cast<float>(variant);
    // A draw from the variant's own seed detunes two of the partials, so variants differ in colour
    // as well as in pitch. It also moves the generator on for the bursts below.
    const float d = 1.0f + 0.03f * noise.Next();
    AddPartials(b, 0.0f, base,
                {{1.0f, 1.0f, 0.22f},
                 {1.34f * d, 0.7f, 0.16f},
                 {1.87f, 0.5f, 0.11f},
                 {2.41f * d, 0.35f, 0.08f},
                 {3.12f, 0.25f, 0.05f},
                 {0.53f, 0.4f, 0.28f}},
                0.25f);
    AddNoise(b, noise, Biquad::HighPass(3000.0f, 0.7f, kRateF), 0.0f, 0.0005f, 0.008f, 0.9f);
    AddNoise(b, noise, Biquad::BandPass(5500.0f, 2.0f, kRateF), 0.002f, 0.002f, 0.05f, 0.5f);
    return Finish(std::move(b), 0.6f);
}

Buffer Splat(int variant) {
    Buffer b = Make(0.42f);
    Noise noise(41 + static_cast<uint32_t>(variant));
    StateVariableFilter lp;
    Decay env(0.07f, kRateF);
    const size_t n = S(0.35f);
    for (size_t i = 0; i < n; ++i) {
        const float t = T(i);
        // The filter closes quickly, which makes the noise sound wet: for variant 0 it goes from
        // 2550 Hz towards 250 Hz with a time constant of 50 ms.
        if (i % 32 == 0)
            lp.Set(250.0f + (2300.0f + 400.0f * static_cast<float>(variant)) * std::exp(-t / 0.05f), 1.4f,
                   kRateF);
        const float rise = std::min(1.0f, t / 0.003f);
        b[i] += lp.Process(noise.Next()).low * rise * env.Next() * 1.2f;
    }
    AddThump(b, 0.0f, 150.0f - 20.0f * static_cast<float>(variant), 45.0f, 0.03f, 0.05f, 0.7f);
    // Three, four or five droplets for variants 0, 1 and 2. The latest starts at 0.25 s and lasts
    // 0.07 s, so it fits into the buffer.
    const int drops = 3 + variant;
    for (int k = 0; k < drops; ++k) {
        const float start = noise.Range(0.03f, 0.25f);
        const float f = noise.Range(500.0f, 1300.0f);
        AddThump(b, start, f * 1.6f, f, 0.004f, 0.01f, 0.15f);
    }
    return Finish(std::move(b), 0.6f);
}

Buffer Explosion(int variant) {
    Buffer b = Make(2.0f);
    Noise noise(51 + static_cast<uint32_t>(variant));
    OnePole lp(1500.0f, kRateF), rumble(110.0f, kRateF);
    Decay env(0.45f + 0.1f * static_cast<float>(variant), kRateF), rumbleEnv(0.8f, kRateF);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = T(i);
        if (i % 64 == 0) lp.SetCutoff(90.0f + 1500.0f * std::exp(-t / 0.25f), kRateF);
        const float rise = std::min(1.0f, t / 0.005f);
        const float x = noise.Next();
        // Both filters get the same noise sample, so the blast and the rumble sound like one
        // event. The low filter lets little through, hence the factor of 3.
        b[i] += (lp.LowPass(x) * env.Next() + rumble.LowPass(x) * rumbleEnv.Next() * 3.0f) * rise;
    }
    AddThump(b, 0.0f, 75.0f, 30.0f, 0.15f, 0.35f, 0.8f);
    AddNoise(b, noise, Biquad::HighPass(1500.0f, 0.7f, kRateF), 0.0f, 0.0005f, 0.012f, 0.7f);
    for (int k = 0; k < 14; ++k)
        AddNoise(b, noise, Biquad::HighPass(2000.0f, 0.7f, kRateF), noise.Range(0.05f, 0.8f), 0.0005f, 0.003f,
                 noise.Range(0.05f, 0.2f));
    // The rumble has a time constant of 0.8 s and is still at about 8% after 2 s, so it needs a
    // longer fade than the one in Finish.
    FadeOut(b, S(0.3f));
    return Finish(std::move(b), 0.8f);
}

// `body` stretches the tails and `bright` moves the filters of the crack and the blast. With a
// body of 1.8 the low tail's time constant is 0.25 * 1.8 = 0.45 s. The four layers start together
// at 0, so the caller's buffer holds one shot.
void AddGunshot(Buffer& b, Noise& noise, float body, float bright) {
    AddNoise(b, noise, Biquad::HighPass(2000.0f * bright, 0.7f, kRateF), 0.0f, 0.0003f, 0.012f, 1.0f);
    AddNoise(b, noise, Biquad::LowPass(1800.0f * bright, 0.7f, kRateF), 0.0f, 0.001f, 0.06f * body, 0.9f);
    AddNoise(b, noise, Biquad::LowPass(700.0f, 0.7f, kRateF), 0.0f, 0.002f, 0.25f * body, 0.2f);
    AddThump(b, 0.0f, 170.0f, 55.0f, 0.02f, 0.05f * body, 0.8f);
}

Buffer Rifle(int variant) {
    Buffer b = Make(0.45f);
    Noise noise(61 + static_cast<uint32_t>(variant));
    AddGunshot(b, noise, 1.0f, 1.0f + 0.2f * static_cast<float>(variant));
    return Finish(std::move(b), 0.7f);
}

Buffer SniperRifle() {
    Buffer b = Make(1.3f);
    Noise noise(65);
    AddGunshot(b, noise, 1.8f, 0.9f);
    Echo echo(S(0.14f), 0.35f);
    OnePole dull(2500.0f, kRateF);
    for (float& s : b)
        s = dull.LowPass(echo.Process(s) - s) * 0.6f + s;
    FadeOut(b, S(0.4f));
    return Finish(std::move(b), 0.75f);
}

Buffer LazerRifle(int variant) {
    Buffer b = Make(0.3f);
    Oscillator sq(Wave::Square, kRateF), sub(Wave::Sine, kRateF);
    StateVariableFilter lp;
    lp.Set(4500.0f, 0.8f, kRateF);
    Decay env(0.08f, kRateF);
    const float top = 2200.0f + 500.0f * static_cast<float>(variant);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = T(i);
        // For variant 0 the pitch falls from 2450 Hz towards 250 Hz. The sine below runs at half
        // of it, an octave lower.
        const float f = 250.0f + top * std::exp(-t / 0.06f);
        const float rise = std::min(1.0f, t / 0.002f);
        b[i] = (lp.Process(sq.Next(f)).low * 0.6f + sub.Next(f * 0.5f) * 0.4f) * env.Next() * rise;
    }
    return Finish(std::move(b), 0.5f);
}

Buffer DryFire() {
    Buffer b = Make(0.12f);
    Noise noise(71);
    for (float start : {0.0f, 0.025f}) {
        AddNoise(b, noise, Biquad::BandPass(3500.0f, 3.0f, kRateF), start, 0.0003f, 0.003f, 1.0f);
        AddPartials(b, start, 2800.0f, {{1.0f, 1.0f, 0.008f}, {1.9f, 0.5f, 0.005f}}, 0.3f);
    }
    return Finish(std::move(b), 0.45f);
}

Buffer Reload() {
    Buffer b = Make(0.62f);
    Noise noise(81);
    AddNoise(b, noise, Biquad::BandPass(1800.0f, 3.0f, kRateF), 0.0f, 0.0005f, 0.006f, 1.0f);
    AddPartials(b, 0.0f, 2200.0f, {{1.0f, 1.0f, 0.012f}, {2.3f, 0.4f, 0.008f}}, 0.3f);
    StateVariableFilter bp;
    // The slide lies between the two clicks, from 0.12 to 0.28 s. The loop has no end check, so it
    // must stay inside the 0.62 s buffer.
    const size_t s0 = S(0.12f);
    const size_t n = S(0.16f);
    for (size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        if (i % 32 == 0) bp.Set(1500.0f + 1500.0f * u, 2.0f, kRateF);
        b[s0 + i] += bp.Process(noise.Next()).band * std::sin(kPi * u) * 0.6f;
    }
    AddNoise(b, noise, Biquad::BandPass(2500.0f, 2.0f, kRateF), 0.38f, 0.0005f, 0.01f, 1.0f);
    AddThump(b, 0.38f, 260.0f, 140.0f, 0.01f, 0.03f, 0.5f);
    return Finish(std::move(b), 0.55f);
}

Buffer RocketLaunch() {
    Buffer b = Make(1.3f);
    Noise noise(91);
    AddThump(b, 0.0f, 120.0f, 50.0f, 0.03f, 0.08f, 0.7f);
    AddNoise(b, noise, Biquad::LowPass(2500.0f, 0.7f, kRateF), 0.0f, 0.001f, 0.03f, 0.6f);
    StateVariableFilter bp;
    OnePole roar(300.0f, kRateF);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = T(i);
        const float u = std::min(1.0f, t / 0.8f);
        // Squaring `u` opens the filter slowly at first and then faster: 400 Hz at the start, 925
        // Hz at 0.4 s and 2500 Hz from 0.8 s on.
        if (i % 32 == 0) bp.Set(400.0f + 2100.0f * u * u, 1.5f, kRateF);
        // Rises over 80 ms, holds until 0.3 s, then falls with a time constant of 0.35 s.
        const float env = std::min(1.0f, t / 0.08f) * std::exp(-std::max(0.0f, t - 0.3f) / 0.35f);
        const float x = noise.Next();
        b[i] += (bp.Process(x).band * 0.8f + roar.LowPass(x) * 1.5f) * env;
    }
    return Finish(std::move(b), 0.7f);
}

Buffer Bow(int variant) {
    Buffer b = Make(0.45f);
    Noise noise(101 + static_cast<uint32_t>(variant));
    PluckedString string(180.0f + 25.0f * static_cast<float>(variant), kRateF, 0.975f, noise);
    OnePole soft(2000.0f, kRateF);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = soft.LowPass(string.Next()) * 0.8f;
    AddNoise(b, noise, Biquad::BandPass(1200.0f, 1.0f, kRateF), 0.02f, 0.01f, 0.08f, 0.5f);
    return Finish(std::move(b), 0.55f);
}

Buffer Hit(int variant) {
    Buffer b = Make(0.25f);
    Noise noise(111 + static_cast<uint32_t>(variant));
    AddThump(b, 0.0f, 130.0f - 15.0f * static_cast<float>(variant), 50.0f, 0.02f, 0.05f, 1.0f);
    AddNoise(b, noise, Biquad::LowPass(1200.0f, 0.7f, kRateF), 0.0f, 0.001f, 0.025f, 0.7f);
    AddNoise(b, noise, Biquad::HighPass(2500.0f, 0.7f, kRateF), 0.0f, 0.0003f, 0.004f, 0.4f);
    return Finish(std::move(b), 0.6f);
}

Buffer Zap(int variant) {
    Buffer b = Make(0.45f);
    Noise noise(121 + static_cast<uint32_t>(variant));
    Oscillator carrier(Wave::Sine, kRateF), modulator(Wave::Sine, kRateF);
    Biquad crackle = Biquad::BandPass(4000.0f, 1.5f, kRateF);
    Decay env(0.12f, kRateF);
    const float fc = 600.0f + 150.0f * static_cast<float>(variant);
    float gate = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = T(i);
        const float index = 4.0f * std::exp(-t / 0.1f);
        const float f = fc * (1.0f + 0.8f * t);
        // Frequency modulation: the modulator, at one and a half times the carrier, swings the
        // pitch by index / 4 of itself. That is a full 100% at the start and fades with the index,
        // so the harsh attack turns into a plainer tone.
        const float x = carrier.Next(f * (1.0f + index * 0.25f * modulator.Next(f * 1.5f)));
        // Every 240 samples, 5 ms, a coin toss sets the crackle to full or to a fifth. Sample 0
        // draws too, so the initial 0 is not heard.
        if (i % 240 == 0) gate = noise.Uniform() < 0.5f ? 1.0f : 0.2f;
        const float rise = std::min(1.0f, t / 0.004f);
        b[i] = (x * 0.6f + crackle.Process(noise.Next()) * gate * 0.8f) * env.Next() * rise;
    }
    return Finish(std::move(b), 0.5f);
}

Buffer Smash(int variant) {
    Buffer b = Make(0.6f);
    Noise noise(131 + static_cast<uint32_t>(variant));
    AddThump(b, 0.0f, 85.0f - 10.0f * static_cast<float>(variant), 35.0f, 0.05f, 0.12f, 1.0f);
    AddNoise(b, noise, Biquad::LowPass(2500.0f, 0.7f, kRateF), 0.0f, 0.001f, 0.06f, 0.9f);
    for (int k = 0; k < 6; ++k)
        AddNoise(b, noise, Biquad::BandPass(noise.Range(800.0f, 3000.0f), 2.0f, kRateF),
                 noise.Range(0.0f, 0.12f), 0.0005f, 0.01f, 0.6f);
    return Finish(std::move(b), 0.75f);
}

Buffer GoldMining(int variant) {
    Buffer b = Make(0.35f);
    Noise noise(141 + static_cast<uint32_t>(variant));
    // Raises the struck tone by 8% per variant: 3200 Hz, then 3456 Hz.
    const float shift = 1.0f + 0.08f * static_cast<float>(variant);
    AddPartials(b, 0.0f, 3200.0f * shift, {{1.0f, 1.0f, 0.07f}, {1.47f, 0.6f, 0.05f}, {1.91f, 0.4f, 0.035f}},
                0.3f);
    AddNoise(b, noise, Biquad::LowPass(600.0f, 0.7f, kRateF), 0.0f, 0.001f, 0.03f, 0.8f);
    AddNoise(b, noise, Biquad::HighPass(4000.0f, 0.7f, kRateF), 0.0f, 0.0003f, 0.004f, 0.5f);
    return Finish(std::move(b), 0.5f);
}

Buffer Summon() {
    Buffer b = Make(1.7f);
    Noise noise(151);
    const Adsr env{0.3f, 0.2f, 0.8f, 0.5f};
    for (float note : {60.0f, 64.0f, 67.0f, 72.0f}) {
        Oscillator osc(Wave::Sine, kRateF);
        const float f = MidiToHz(note);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = T(i);
            // Climbs exactly one octave in 1.2 s, evenly to the ear: the factor is 1.41 at 0.6 s,
            // 2 at 1.2 s, and stays there.
            const float rise = std::exp2(std::min(t, 1.2f) / 1.2f);
            const float tremolo = 0.75f + 0.25f * Sine(7.0f * t);
            b[i] += osc.Next(f * rise) * env.At(t, 1.1f) * tremolo * 0.2f;
        }
    }
    // Short sparkles at random times and pitches. They use up noise before the wind below does, so
    // their number also changes the wind's random values.
    for (int k = 0; k < 22; ++k)
        AddPartials(b, noise.Range(0.1f, 1.3f), noise.Range(2000.0f, 6000.0f), {{1.0f, 1.0f, 0.015f}}, 0.15f);
    StateVariableFilter bp;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = T(i);
        if (i % 32 == 0) bp.Set(300.0f + 1200.0f * std::min(t / 1.2f, 1.0f), 1.0f, kRateF);
        b[i] += bp.Process(noise.Next()).band * env.At(t, 1.1f) * 0.25f;
    }
    return Finish(std::move(b), 0.55f);
}

Buffer BattleStart() {
    Buffer b = Make(2.3f);
    Noise noise(161);
    // A war horn: root and fifth, bent up into pitch at the start.
    for (auto [note, amp] : {std::pair{45.0f, 0.6f}, std::pair{52.0f, 0.35f}, std::pair{57.0f, 0.2f}}) {
        const Adsr env{0.2f, 0.2f, 0.85f, 0.4f};
        Oscillator a(Wave::Saw, kRateF), c(Wave::Saw, kRateF, 0.5f);
        StateVariableFilter lp;
        const float f = MidiToHz(note);
        const size_t n = std::min(b.size(), S(env.Length(1.6f)));
        for (size_t i = 0; i < n; ++i) {
            const float t = T(i);
            const float e = env.At(t, 1.6f);
            if (i % 32 == 0) lp.Set(250.0f + 1400.0f * e, 1.0f, kRateF);
            // Starts 6% flat and reaches pitch with a time constant of 80 ms.
            const float bend = 1.0f - 0.06f * std::exp(-t / 0.08f);
            const float x = 0.5f * (a.Next(f * bend) + c.Next(f * bend * 1.005f));
            b[i] += lp.Process(x).low * e * amp;
        }
    }
    // The gaps between the drum hits shrink from 0.45 to 0.25 s, which builds up tension.
    for (float start : {0.0f, 0.45f, 0.9f, 1.15f, 1.4f}) {
        AddThump(b, start, 110.0f, 55.0f, 0.04f, 0.15f, 0.6f);
        AddNoise(b, noise, Biquad::LowPass(900.0f, 0.7f, kRateF), start, 0.001f, 0.04f, 0.3f);
    }
    return Finish(std::move(b), 0.75f);
}

Buffer Win() {
    Buffer b = Make(3.0f);
    Noise noise(171);
    struct Note {
        float start, gate, midi;
    };
    // Each entry holds the start and the held time in seconds, then the MIDI note. The last four
    // share a start and form the closing chord.
    const Note tune[] = {{0.0f, 0.12f, 67},  {0.16f, 0.12f, 67}, {0.32f, 0.12f, 67}, {0.48f, 0.4f, 72},
                         {1.0f, 0.14f, 69},  {1.18f, 0.14f, 71}, {1.36f, 0.95f, 72}, {1.36f, 0.95f, 76},
                         {1.36f, 0.95f, 79}, {1.36f, 0.95f, 64}};
    for (const Note& n : tune)
        AddBrass(b, n.start, n.gate, n.midi, 0.4f);
    for (float start : {0.48f, 1.36f})
        AddThump(b, start, 100.0f, 60.0f, 0.05f, 0.25f, 0.5f);
    AddNoise(b, noise, Biquad::HighPass(5000.0f, 0.7f, kRateF), 1.36f, 0.002f, 0.3f, 0.1f);
    FadeOut(b, S(0.4f));
    return Finish(std::move(b), 0.7f);
}

Buffer Spin() {
    const float loop = 1.0f;
    // The extra 0.1 s past the loop is what the crossfade blends over the seam. The loops skip
    // Finish because its fade to silence would be heard as a gap on every pass.
    Buffer b = Make(loop + 0.1f);
    Noise noise(181);
    Biquad bp = Biquad::BandPass(900.0f, 2.0f, kRateF);
    Oscillator hum(Wave::Triangle, kRateF);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = T(i);
        const float blade = Sine(16.0f * t); // whole cycles per loop, so the loop is seamless
        // Squaring makes both halves of the sine count, so 16 cycles give 32 swishes a second. The
        // level moves between 0.3 and 1.
        const float am = 0.3f + 0.7f * blade * blade;
        b[i] = (bp.Process(noise.Next()) * 1.5f + hum.Next(110.0f) * 0.25f) * am;
    }
    CrossfadeLoop(b, S(loop));
    Normalize(b, 0.5f);
    return b;
}

Buffer Flame() {
    const float loop = 2.0f;
    Buffer b = Make(loop + 0.2f);
    Noise noise(191);
    OnePole lp(900.0f, kRateF), rumble(200.0f, kRateF);
    for (size_t i = 0; i < b.size(); ++i) {
        const float x = noise.Next();
        b[i] = lp.LowPass(x) * 0.8f + rumble.LowPass(x) * 2.0f;
    }
    for (int k = 0; k < 30; ++k)
        AddNoise(b, noise, Biquad::HighPass(2500.0f, 0.7f, kRateF), noise.Range(0.0f, loop), 0.0003f, 0.004f,
                 noise.Range(0.1f, 0.4f));
    CrossfadeLoop(b, S(loop));
    Normalize(b, 0.5f);
    return b;
}

// The music loop: 120 beats a minute, four bars of C, A minor, F and G; three layers made side by side.
constexpr float kBeat = 0.5f;
// Sixteen beats of half a second: 8 s.
constexpr float kMusicLoop = 16.0f * kBeat;
Buffer MusicCanvas() {
    // All three layers start from this buffer, so they have equal lengths and line up when summed.
    // The spare 1.6 s holds late endings: the last melody note starts at 7.75 s and rings until
    // 8.95 s.
    return Make(kMusicLoop + 1.6f);
} // the tail past the loop is folded onto its start

// Pitches are MIDI note numbers: `bass` is the root used by the bass line, `notes` the chord held
// by the pads.
struct Chord {
    float bass;
    float notes[3];
};
constexpr Chord kChords[4] = {{36, {60, 64, 67}}, {33, {57, 60, 64}}, {29, {57, 60, 65}}, {31, {55, 59, 62}}};

Buffer MusicPads() {
    Buffer b = MusicCanvas();
    for (int bar = 0; bar < 4; ++bar)
        for (float note : kChords[bar].notes)
            AddPad(b, 4.0f * kBeat * static_cast<float>(bar), 4.0f * kBeat - 0.1f, note, 0.1f);
    return b;
}

Buffer MusicMelody() {
    // Each layer that needs noise has its own generator, since the layers may be made on different
    // threads at the same time.
    Buffer b = MusicCanvas();
    Noise noise(201);
    struct Note {
        float beat, midi;
    };
    // Pairs of beat and MIDI note. The beat counts from the start of the loop, so 15.5 lies at
    // 7.75 s.
    const Note melody[] = {{0, 76},    {1, 79},     {1.5f, 81}, {2, 79},     {3, 76},  {3.5f, 74},
                           {4, 72},    {5, 76},     {5.5f, 74}, {6, 72},     {7, 69},  {8, 69},
                           {8.5f, 72}, {9, 77},     {10, 76},   {10.5f, 74}, {11, 72}, {12, 74},
                           {13, 71},   {13.5f, 74}, {14, 79},   {15.5f, 74}};
    for (const Note& n : melody)
        AddPluck(b, noise, n.beat * kBeat, n.midi, 1.2f, 0.25f);
    return b;
}

Buffer MusicRhythm() {
    Buffer b = MusicCanvas();
    Noise noise(202);
    // Pairs of beat within the bar and semitones above the root: root twice, fifth, octave. In the
    // second bar the note on beat 1.5 starts at (4 + 1.5) * 0.5 = 2.75 s with MIDI note 33.
    const std::pair<float, float> bassLine[] = {{0.0f, 0.0f}, {1.5f, 0.0f}, {2.0f, 7.0f}, {3.0f, 12.0f}};
    for (int bar = 0; bar < 4; ++bar)
        for (auto [beat, step] : bassLine)
            AddPluck(b, noise, (4.0f * static_cast<float>(bar) + beat) * kBeat, kChords[bar].bass + step,
                     0.45f, 0.35f);
    // A drum on even beats, a noise hit on odd ones, and a light tick halfway between beats.
    for (int beat = 0; beat < 16; ++beat) {
        const float t = static_cast<float>(beat) * kBeat;
        if (beat % 2 == 0)
            AddThump(b, t, 130.0f, 45.0f, 0.03f, 0.1f, 0.3f);
        else
            AddNoise(b, noise, Biquad::BandPass(1800.0f, 1.0f, kRateF), t, 0.001f, 0.05f, 0.15f);
        AddNoise(b, noise, Biquad::HighPass(7000.0f, 0.7f, kRateF), t + kBeat * 0.5f, 0.0005f, 0.015f, 0.12f);
    }
    return b;
}

// Runs on the sum of the layers, whose balance comes only from the loudness passed to their Add
// calls. The tail is folded first because it adds to the opening samples and can raise the peak.
Buffer FinishMusic(Buffer b) {
    WrapTail(b, S(kMusicLoop));
    Normalize(b, 0.6f);
    return b;
}

// A sound made of one or more layers of equal length, synthesised in parallel, summed, then finished.
struct Recipe {
    std::string name;
    std::vector<std::function<Buffer()>> layers;
    bool loop = false;
    // Null when the layer function has already set its own fade and loudness, as the single-layer
    // sounds here do.
    Buffer (*finish)(Buffer) = nullptr;
};

std::vector<Recipe> Recipes() {
    std::vector<Recipe> r = {
        {"Music", {MusicPads, MusicMelody, MusicRhythm}, true, FinishMusic},
        {"Button", {Button}},
        {"SelectZone", {SelectZone}},
        {"ZoneUnlocked", {ZoneUnlocked}},
        {"RobotReady", {RobotReady}},
        {"GoblinReady", {GoblinReady}},
        {"WizardReady", {WizardReady}},
        {"BattleStart", {BattleStart}},
        {"Win", {Win}},
        {"SniperRifle", {SniperRifle}},
        {"DryFire", {DryFire}},
        {"Reload", {Reload}},
        {"RocketLaunch", {RocketLaunch}},
        {"Summon", {Summon}},
        {"Spin", {Spin}, true},
        {"Flame", {Flame}, true},
    };
    // Names count from 1 while the functions count from 0: "Sword1" is Sword(0). SoundBank::Group
    // relies on numbers that start at 1 without gaps. `make` and `v` are captured by value because
    // the stored functions run after this lambda has returned.
    auto variants = [&r](const char* base, int count, Buffer (*make)(int)) {
        for (int v = 0; v < count; ++v)
            r.push_back({base + std::to_string(v + 1), {[make, v] { return make(v); }}});
    };
    variants("SoldierReady", 2, SoldierReady);
    variants("Sword", 3, Sword);
    variants("Splat", 3, Splat);
    variants("Rifle", 2, Rifle);
    variants("LazerRifle", 2, LazerRifle);
    variants("Explosion", 2, Explosion);
    variants("GoldMining", 2, GoldMining);
    variants("Hit", 2, Hit);
    variants("Bow", 2, Bow);
    variants("Zap", 2, Zap);
    variants("Smash", 2, Smash);
    return r;
}

struct Bank {
    // Must stay sorted, since Find does a binary search.
    std::vector<engine::AudioClipPtr> clips; // by name
    std::vector<std::string> loops;
};

// A static inside a function is created on first use, so the bank exists even if another static
// object asks for a sound during start-up.
Bank& TheBank() {
    static Bank bank;
    return bank;
}

std::once_flag& BuildOnce() {
    static std::once_flag flag;
    return flag;
}

void BuildBank() {
    const std::vector<Recipe> recipes = Recipes();
    struct Job {
        // Points into `recipes`, which is const and outlives the threads, so the pointer stays
        // valid throughout.
        const std::function<Buffer()>* make;
        Buffer result;
    };
    // Filled completely before a thread starts, as growing it later would move results while they
    // are written. The order, recipe by recipe and layer by layer, is what the summing below
    // counts on.
    std::vector<Job> jobs;
    for (const Recipe& recipe : recipes)
        for (const auto& layer : recipe.layers)
            jobs.push_back({&layer, {}});
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one thread only, so results need no lock.
        // Threads take the next job when free, which evens out long and short sounds.
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].result = (*jobs[i].make)();
    };
    // The calling thread works too, hence the minus one. `hardware_concurrency` may return 0,
    // which becomes 1 and gives no helpers; 8 cores give 7, and 16 also give 7.
    const unsigned helpers = std::min(7u, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    // Joining makes the helpers' results complete and visible here before they are read.
    for (std::thread& t : threads)
        t.join();

    Bank& bank = TheBank();
    // Walks through the jobs in the order they were queued, taking one per layer. Skipping a layer
    // here would shift the sounds of all later recipes.
    size_t job = 0;
    for (const Recipe& recipe : recipes) {
        Buffer sum = std::move(jobs[job++].result);
        for (size_t l = 1; l < recipe.layers.size(); ++l) {
            const Buffer& layer = jobs[job++].result;
            for (size_t i = 0; i < std::min(sum.size(), layer.size()); ++i)
                sum[i] += layer[i];
        }
        // Finishing comes after the sum, so the loudness is that of the whole mix.
        if (recipe.finish) sum = recipe.finish(std::move(sum));
        bank.clips.push_back(engine::AudioClip::FromSamples(recipe.name, std::move(sum), 1, kRate));
        if (recipe.loop) bank.loops.push_back(recipe.name);
    }
    // Has to use the same order as the comparison in Find.
    std::sort(bank.clips.begin(), bank.clips.end(),
              [](const auto& a, const auto& b) { return a->name() < b->name(); });
}

// Returns a pointer into the bank, or null when the name is unknown. It stays valid because the
// list does not change after the build.
const engine::AudioClipPtr* Find(std::string_view name) {
    const auto& clips = TheBank().clips;
    auto it =
        std::lower_bound(clips.begin(), clips.end(), name,
                         [](const engine::AudioClipPtr& c, std::string_view n) { return c->name() < n; });
    // The search stops at the first name that is not smaller, which may be a different one:
    // "Sword" lands on "Sword1". Hence the test for equality.
    return it != clips.end() && (*it)->name() == name ? &*it : nullptr;
}

} // namespace

void SoundBank::Build() {
    // The first caller builds the bank and callers on other threads wait until it is done; later
    // calls return at once. Calling this early moves the cost away from the first sound played.
    std::call_once(BuildOnce(), BuildBank);
}

engine::AudioClipPtr SoundBank::Get(std::string_view name) {
    Build();
    if (const auto* clip = Find(name)) return *clip;
    engine::Log::Warning("SoundBank: no sound named \"" + std::string(name) + "\"");
    return nullptr;
}

// An exact name wins and gives a group of one. Otherwise numbers are tried from 1 up: "Sword"
// collects Sword1 to Sword3 and ends at the missing Sword4. An unknown base logs a warning and
// gives an empty list, which callers must expect.
std::vector<engine::AudioClipPtr> SoundBank::Group(std::string_view base) {
    Build();
    if (const auto* clip = Find(base)) return {*clip};
    std::vector<engine::AudioClipPtr> group;
    for (int i = 1;; ++i) {
        const auto* clip = Find(std::string(base) + std::to_string(i));
        if (!clip) break;
        group.push_back(*clip);
    }
    if (group.empty()) engine::Log::Warning("SoundBank: no sound group named \"" + std::string(base) + "\"");
    return group;
}

// Sorted by name. The reference is to the bank itself, so it stays valid and costs no copy.
const std::vector<engine::AudioClipPtr>& SoundBank::All() {
    Build();
    return TheBank().clips;
}

// These are base names for Group, not clip names: "Hit" stands for Hit1 and Hit2. The list must
// match the names in Recipes.
const std::vector<std::string>& SoundBank::AttackGroups() {
    static const std::vector<std::string> groups = {"Hit", "Bow", "Zap", "Smash"};
    return groups;
}

// Expects a full clip name; an unknown one gives false without a warning.
bool SoundBank::IsLoop(std::string_view name) {
    Build();
    const auto& loops = TheBank().loops;
    return std::find(loops.begin(), loops.end(), name) != loops.end();
}

} // namespace pinfolk
