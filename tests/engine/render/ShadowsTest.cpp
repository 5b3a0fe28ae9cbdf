#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Shadows.h"

using namespace engine;

namespace {

// From 10 up and 30 back, looking down the field at 20 degrees.
ShadowView FieldView(Vector3 position = {0, 10, -30}, float yaw = 0) {
    ShadowView v;
    v.position = position;
    const Quaternion turn = math::Euler(20, yaw, 0);
    v.right = turn * Vector3(1, 0, 0);
    v.up = turn * Vector3(0, 1, 0);
    v.forward = turn * Vector3(0, 0, 1);
    v.fieldOfView = 50;
    v.aspect = 16.0f / 9.0f;
    v.nearClip = 0.3f;
    v.farClip = 2000;
    return v;
}

const Vector3 kSun = glm::normalize(Vector3(-0.3f, -0.8f, 0.5f));

Vector3 Sampled(const ShadowCascades& s, int i, const Vector3& world) {
    return Vector3(s.sampling[i] * Vector4(world, 1.0f));
}

} // namespace

// Every point of a cascade's slice of the view lands in that cascade's tile, for each count and fit, and the
// scale-and-offset form the shader uses agrees with the matrix.
TEST(ShadowCascadesTest, EachSliceOfTheViewFitsInItsOwnTile) {
    for (int count : {1, 2, 4})
        for (ShadowProjection fit : {ShadowProjection::CloseFit, ShadowProjection::StableFit}) {
            const ShadowView v = FieldView();
            ShadowCascades s = FitShadowCascades(v, kSun, 150, count, fit, 1024);
            ASSERT_EQ(s.count, count);
            EXPECT_FLOAT_EQ(s.splitFar[count - 1], 150);
            const float tanV = std::tan(25 * math::kDeg2Rad), tanH = tanV * v.aspect;
            const float cols = static_cast<float>(ShadowTileColumns(count)),
                        rows = static_cast<float>(ShadowTileRows(count));
            float sliceNear = v.nearClip;
            for (int i = 0; i < count; ++i) {
                EXPECT_GT(s.splitFar[i], sliceNear) << count << " cascades, " << i;
                const float x0 = static_cast<float>(i % 2) / cols, y0 = static_cast<float>(i / 2) / rows;
                for (float t : {0.0f, 0.5f, 1.0f})
                    for (float sx : {-1.0f, 0.0f, 1.0f})
                        for (float sy : {-1.0f, 0.0f, 1.0f}) {
                            const float d = sliceNear + (s.splitFar[i] - sliceNear) * t;
                            const Vector3 p = v.position + v.forward * d + v.right * (sx * d * tanH) +
                                              v.up * (sy * d * tanV);
                            const Vector3 uv = Sampled(s, i, p);
                            const std::string where = std::to_string(count) + " cascades, cascade " +
                                                      std::to_string(i) + ", fit " +
                                                      std::to_string(static_cast<int>(fit));
                            EXPECT_GE(uv.x, x0) << where;
                            EXPECT_LE(uv.x, x0 + 1 / cols) << where;
                            EXPECT_GE(uv.y, y0) << where;
                            EXPECT_LE(uv.y, y0 + 1 / rows) << where;
                            EXPECT_GT(uv.z, 0) << where;
                            EXPECT_LT(uv.z, 1) << where;
                            const Vector3 light = Vector3(s.lightView * Vector4(p, 1.0f));
                            const Vector3 fast = light * s.scale[i] + s.offset[i];
                            EXPECT_NEAR(fast.x, uv.x, 1e-4f);
                            EXPECT_NEAR(fast.z, uv.z, 1e-4f);
                        }
                sliceNear = s.splitFar[i];
            }
        }
}

// A stable fit keeps each cascade's size while the camera turns in place, and moves it in whole texels while
// the camera pans, so shadow edges do not crawl; a close fit follows the view.
TEST(ShadowCascadesTest, StableFitKeepsItsSizeAndMovesInWholeTexels) {
    const ShadowCascades base =
        FitShadowCascades(FieldView(), kSun, 150, 4, ShadowProjection::StableFit, 1024);
    const ShadowCascades turned =
        FitShadowCascades(FieldView({0, 10, -30}, 37), kSun, 150, 4, ShadowProjection::StableFit, 1024);
    const ShadowCascades panned =
        FitShadowCascades(FieldView({3.37f, 10, -28.9f}), kSun, 150, 4, ShadowProjection::StableFit, 1024);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(turned.scale[i].x, base.scale[i].x) << i;
        EXPECT_FLOAT_EQ(turned.scale[i].y, base.scale[i].y) << i;
        EXPECT_FLOAT_EQ(panned.scale[i].x, base.scale[i].x) << i;
        // One texel of the tile is 1 / (2 * 1024) of the texture across.
        const float texels = (panned.offset[i].x - base.offset[i].x) * 2 * 1024;
        EXPECT_NEAR(texels, std::round(texels), 0.02f) << i;
    }
    const ShadowCascades closeBase =
        FitShadowCascades(FieldView(), kSun, 150, 2, ShadowProjection::CloseFit, 1024);
    const ShadowCascades closeTurned =
        FitShadowCascades(FieldView({0, 10, -30}, 37), kSun, 150, 2, ShadowProjection::CloseFit, 1024);
    EXPECT_NE(closeTurned.scale[1].x, closeBase.scale[1].x);
}

// What draws no shadows at all, and a distance past the far plane ending at the far plane.
TEST(ShadowCascadesTest, NothingToFitGivesNoCascades) {
    const ShadowView v = FieldView();
    struct Case {
        float distance;
        int count;
        Vector3 light;
        int tile;
        int expected;
    } cases[] = {
        {0, 1, kSun, 1024, 0},        {0.2f, 2, kSun, 1024, 0}, {150, 0, kSun, 1024, 0},
        {150, 1, {0, 0, 0}, 1024, 0}, {150, 4, kSun, 0, 0},     {150, 3, kSun, 1024, 2},
        {150, 9, kSun, 1024, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            FitShadowCascades(v, c.light, c.distance, c.count, ShadowProjection::StableFit, c.tile).count,
            c.expected)
            << c.distance << " " << c.count;
    ShadowView shortView = v;
    shortView.farClip = 80;
    EXPECT_FLOAT_EQ(FitShadowCascades(shortView, kSun, 150, 2, ShadowProjection::CloseFit, 1024).distance,
                    80);
}

// The casters' box swept along the light, cut to the receivers: under the casters for a sun overhead, shifted
// downwind for a slanted one, the casters' own ground where they stand on it, and nothing where the light
// never carries their shadow to a receiver.
TEST(ShadowReachTest, TheCastersBoxSweptAlongTheLightOntoTheReceivers) {
    auto box = [](Vector3 lo, Vector3 hi) {
        ShadowBox b;
        b.Add(lo, hi);
        return b;
    };
    const ShadowBox ground = box({-50, 0, -50}, {50, 0.5f, 50});
    const ShadowBox floating = box({-1, 2, -1}, {1, 4, 1});
    struct Case {
        ShadowBox casters, receivers;
        Vector3 light;
        bool empty;
        ShadowBox expected;
    } cases[] = {
        {floating, ground, {0, -1, 0}, false, box({-1, 0, -1}, {1, 0.5f, 1})},
        // Down 45 degrees towards +x: reaches the top of the ground after 1.5 across, its bottom after 4.
        {floating, ground, glm::normalize(Vector3(1, -1, 0)), false, box({0.5f, 0, -1}, {5, 0.5f, 1})},
        {box({-1, 0, -1}, {1, 2, 1}),
         box({-50, 0, -50}, {50, 2, 50}),
         {0, -1, 0},
         false,
         box({-1, 0, -1}, {1, 2, 1})},
        {floating, ground, {0, 1, 0}, true, {}},
        {floating, ground, {1, 0, 0}, true, {}},
        {ShadowBox{}, ground, {0, -1, 0}, true, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const ShadowBox r = ShadowReach(c.casters, c.light, c.receivers);
        ASSERT_EQ(r.empty(), c.empty) << i;
        if (c.empty) continue;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(r.lo[a], c.expected.lo[a], 1e-4f) << i << " axis " << a;
            EXPECT_NEAR(r.hi[a], c.expected.hi[a], 1e-4f) << i << " axis " << a;
        }
    }
}

// With the receivers bound to the ground, a caster standing on it is drawn only into the cascade whose slice
// its spot lies in; one floating high above the near ground only into the farther cascade its shadow falls
// in; one under the ground into none.
TEST(ShadowReachTest, CastersGoOnlyIntoTheCascadesTheirShadowsFallIn) {
    const ShadowView v = FieldView();
    for (ShadowProjection fit : {ShadowProjection::CloseFit, ShadowProjection::StableFit}) {
        ShadowCascades s = FitShadowCascades(v, kSun, 150, 4, fit, 1024);
        ShadowBox ground;
        ground.Add({-500, 0, -500}, {500, 0, 500});
        BoundShadowReceivers(s, ground);
        // The ground point at view depth d, straight ahead.
        auto onGround = [&](float depth) {
            const float z = (depth - 10 * std::sin(20 * math::kDeg2Rad)) / std::cos(20 * math::kDeg2Rad) - 30;
            return Vector3(0, 0.5f, z);
        };
        float sliceNear = 12.8f; // where the ground comes into view
        for (int i = 0; i < 4; ++i) {
            const Vector3 at = onGround(0.5f * (sliceNear + s.splitFar[i]));
            EXPECT_EQ(ShadowCascadeMask(s, at, 0.5f), 1u << i) << "cascade " << i;
            sliceNear = s.splitFar[i];
        }
        const Vector3 high = onGround(16) + Vector3(0, 40, 0);
        const unsigned highMask = ShadowCascadeMask(s, high, 0.5f);
        EXPECT_EQ(highMask & 1u, 0u);
        EXPECT_NE(highMask, 0u);
        EXPECT_EQ(ShadowCascadeMask(s, onGround(30) - Vector3(0, 5, 0), 0.5f), 0u);
    }
    // Unbound, a cascade is read anywhere in its slice: the floating caster still reaches the near one.
    const ShadowCascades unbound = FitShadowCascades(v, kSun, 150, 4, ShadowProjection::CloseFit, 1024);
    EXPECT_NE(ShadowCascadeMask(unbound, Vector3(0, 6, -20), 0.5f) & 1u, 0u);
}
