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
