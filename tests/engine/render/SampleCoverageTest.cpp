#include <gtest/gtest.h>

#include "engine/render/SampleCoverage.h"

namespace {

using engine::MissesEveryPixelCentre;
using engine::WindowPoint;

// Pixel centres sit at i + 0.5. A triangle is left out only when it certainly covers none of them in the
// window; wherever one may be covered, or a vertex is behind the eye, it stays.
TEST(SampleCoverage, OnlyTrianglesThatReachNoPixelCentreAreLeftOut) {
    struct Case {
        const char* what;
        WindowPoint a, b, c;
        bool misses;
    } cases[] = {
        {"a big triangle", {10, 10, 1}, {60, 10, 1}, {10, 60, 1}, false},
        {"a tiny one around a centre", {4.4f, 4.4f, 1}, {4.7f, 4.4f, 1}, {4.5f, 4.7f, 1}, false},
        {"a tiny one between centres", {4.6f, 4.6f, 1}, {5.4f, 4.6f, 1}, {4.6f, 5.4f, 1}, true},
        {"either winding", {4.6f, 4.6f, 1}, {4.6f, 5.4f, 1}, {5.4f, 4.6f, 1}, true},
        {"narrower than the gap of two columns", {4.6f, 1.0f, 1}, {4.9f, 1.0f, 1}, {4.6f, 5.0f, 1}, true},
        // Long and thin along a diagonal: its box holds centres, the triangle none, or one.
        {"a sliver between diagonals", {1, 1.2f, 1}, {5, 5.2f, 1}, {5, 5.4f, 1}, true},
        {"a sliver over a diagonal", {1, 0.9f, 1}, {5, 4.9f, 1}, {5, 5.1f, 1}, false},
        // A centre on the edge itself may be drawn by the rasteriser's tie rule.
        {"a centre on an edge", {4.5f, 4.0f, 1}, {5.4f, 4.0f, 1}, {4.5f, 5.2f, 1}, false},
        {"a centre at a vertex", {4.5f, 4.5f, 1}, {4.9f, 4.6f, 1}, {4.7f, 4.9f, 1}, false},
        {"left of the window", {-9, 5, 1}, {-2, 5, 1}, {-5, 9, 1}, true},
        {"above the window", {10, 130, 1}, {20, 130, 1}, {15, 140, 1}, true},
        {"reaching into the window", {-9, 5, 1}, {3, 5, 1}, {-5, 9, 1}, false},
        {"a vertex behind the eye", {4.6f, 4.6f, -1}, {5.4f, 4.6f, 1}, {4.6f, 5.4f, 1}, false},
        {"a point", {4.5f, 4.5f, 1}, {4.5f, 4.5f, 1}, {4.5f, 4.5f, 1}, false},
        {"a line between centres", {4.6f, 2, 1}, {4.6f, 2, 1}, {4.6f, 9, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissesEveryPixelCentre(c.a, c.b, c.c, 128, 128), c.misses) << c.what;
}

// The decision follows the pixels the rasteriser would fill: a fine grid of small triangles, each tested
// against every centre in its box by the plain inside test.
TEST(SampleCoverage, AgreesWithABruteForceCountOverAGridOfSmallTriangles) {
    int left = 0, kept = 0;
    for (int n = 0; n < 4000; ++n) {
        const float x = 3.0f + 0.0137f * static_cast<float>(n % 97),
                    y = 3.0f + 0.0191f * static_cast<float>(n / 97);
        const float s = 0.2f + 0.01f * static_cast<float>(n % 31);
        const WindowPoint a{x, y, 1}, b{x + s, y + 0.3f * s, 1}, c{x + 0.2f * s, y + 1.7f * s, 1};
        bool covers = false;
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 12; ++i) {
                const float px = static_cast<float>(i) + 0.5f, py = static_cast<float>(j) + 0.5f;
                auto side = [&](const WindowPoint& p, const WindowPoint& q) {
                    return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
                };
                if (side(a, b) > 0 && side(b, c) > 0 && side(c, a) > 0) covers = true;
            }
        const bool misses = MissesEveryPixelCentre(a, b, c, 64, 64);
        if (covers) {
            EXPECT_FALSE(misses) << "triangle " << n << " covers a centre but was left out";
        }
        (misses ? left : kept)++;
    }
    // The test is worth having: many of these small ones reach no centre.
    EXPECT_GT(left, 200);
    EXPECT_GT(kept, 200);
}

} // namespace
