/*
 * Checks the synth's building blocks by measurement: filters by the level of a sine they let
 * through, oscillators by counting cycles over one second. The envelope and the two loop makers
 * are compared with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace {

using namespace engine::synth;

constexpr float kRate = 48000.0f;

// Steady-state gain of a filter for a sine of `hz`.
float GainAt(const std::function<float(float)>& filter, float hz) {
    Oscillator osc(Wave::Sine, kRate);
    float peak = 0.0f;
    // Half a second of signal. The first half only lets the filter settle, as its starting
    // transient could exceed the steady peak.
    for (int i = 0; i < 24000; ++i) {
        const float y = filter(osc.Next(hz));
        if (i > 12000) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

TEST(Synth, FiltersPassAndStopWhereTheirShapeSays) {
    struct Case {
        std::string name;
        // Makes a new filter on each call. Filters keep state between samples, so the stop
        // measurement must not inherit what the pass measurement left behind.
        std::function<std::function<float(float)>()> make;
        float passHz, stopHz;
    };
    const std::vector<Case> cases = {
        {"one-pole low", [] { return [f = OnePole(500, kRate)](float x) mutable { return f.LowPass(x); }; },
         50, 10000},
        {"one-pole high", [] { return [f = OnePole(500, kRate)](float x) mutable { return f.HighPass(x); }; },
         10000, 20},
        {"biquad low",
         [] { return [f = Biquad::LowPass(1000, 0.7f, kRate)](float x) mutable { return f.Process(x); }; },
         100, 8000},
        {"biquad high",
         [] { return [f = Biquad::HighPass(1000, 0.7f, kRate)](float x) mutable { return f.Process(x); }; },
         8000, 100},
        {"biquad band",
         [] { return [f = Biquad::BandPass(1000, 4.0f, kRate)](float x) mutable { return f.Process(x); }; },
         1000, 8000},
        {"state-variable low",
         [] {
             StateVariableFilter f;
             f.Set(1000, 0.7f, kRate);
             return [f](float x) mutable { return f.Process(x).low; };
         },
         100, 8000},
    };
    for (const Case& c : cases) {
        EXPECT_GT(GainAt(c.make(), c.passHz), 0.85f) << c.name;
        EXPECT_LT(GainAt(c.make(), c.stopHz), 0.12f) << c.name;
    }
}

TEST(Synth, OscillatorsRunAtTheirFrequency) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
        Oscillator osc(wave, kRate, 0.1f);
        int rising = 0;
        float previous = osc.Next(440.0f);
        for (int i = 1; i < 48000; ++i) {
            const float v = osc.Next(440.0f);
            // Counts one event per cycle. A saw is recognised by its drop of more than 1 at the
            // wrap, the other waves by crossing zero upwards. One second at 440 Hz gives 440, give
            // or take one cut off at the ends.
            if (wave == Wave::Saw ? v < previous - 1.0f : (previous < 0.0f && v >= 0.0f)) ++rising;
            previous = v;
        }
        EXPECT_NEAR(rising, 440, 1) << static_cast<int>(wave);
    }
    EXPECT_FLOAT_EQ(MidiToHz(69), 440.0f);
    EXPECT_NEAR(MidiToHz(60), 261.63f, 0.01f);
}

TEST(Synth, EnvelopeAndLoopMakers) {
    // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s, for a note held 1 s. At 1.1 s
    // half the release has passed, so 0.5 has fallen to 0.25; by 1.3 s it is over.
    const Adsr env{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(env.At(0.05f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(env.At(0.1f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(env.At(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(env.At(1.1f, 1.0f), 0.25f);
    EXPECT_EQ(env.At(1.3f, 1.0f), 0.0f);

    std::vector<float> tail = {1, 2, 3, 4, 5, 6};
    // What lies beyond the loop length is added onto the start: 1 + 5 = 6 and 2 + 6 = 8. The
    // vector is then cut to 4.
    WrapTail(tail, 4);
    EXPECT_EQ(tail, (std::vector<float>{6, 8, 3, 4}));

    std::vector<float> fade = {0, 0, 0, 0, 1, 1};
    // The two samples past the loop length fade out over the first two, so fade[0] takes the full
    // 1 that follows the loop's end. fade[3] lies outside the overlap and stays as it was.
    CrossfadeLoop(fade, 4);
    ASSERT_EQ(fade.size(), 4u);
    EXPECT_FLOAT_EQ(fade[0], 1.0f) << "the loop's start continues from its end";
    EXPECT_EQ(fade[3], 0.0f);
}

} // namespace
