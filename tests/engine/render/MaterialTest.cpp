/*
 * Checks materials, textures, quality levels and fog, the values that decide how a surface is
 * drawn. A renderer starts with a shared material and makes its own copy when material() is first
 * called, so changes to one object do not reach the others. QualitySettings and RenderSettings are
 * global, and their tests reset them before and after.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class MaterialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRender({.headless = true});
        World::Reset();
    }
};

TEST_F(MaterialTest, InstanceMaterialIsCopiedOnceAndLeavesTheSharedOneAlone) {
    auto shared = Material::Create(Color::Red());
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>(shared);
    auto* rb = b->AddComponent<MeshRenderer>(shared);
    // The first call makes the copy, with an id of its own. Code that only wants to read should
    // use sharedMaterial(), as the check on b does.
    const auto& own = ra->material();
    EXPECT_NE(own.get(), shared.get());
    EXPECT_NE(own->id(), shared->id());
    EXPECT_EQ(ra->material().get(), own.get()); // a second call keeps the same copy
    own->set_color(Color::Green());
    EXPECT_EQ(shared->color(), Color::Red());
    EXPECT_EQ(rb->sharedMaterial().get(), shared.get());
    // Giving a shared material back drops the instance.
    ra->set_sharedMaterial(shared);
    // The next call copies the shared material afresh, so the green colour set on the old copy is
    // not carried over.
    EXPECT_NE(ra->material().get(), shared.get());
}

TEST_F(MaterialTest, NamedPropertiesMapToTheirFieldsAndKeepOthers) {
    Material m;
    // "_Color" and "_MainTex" lead to the same values as color() and mainTexture(); other names
    // are kept beside them.
    m.SetColor("_Color", Color::Green());
    EXPECT_EQ(m.color(), Color::Green());
    EXPECT_FALSE(m.HasColor("_TintColor"));
    // A fully clear colour is still a stored value, not the same as an absent one.
    m.SetColor("_TintColor", Color::Clear());
    EXPECT_EQ(m.GetColor("_TintColor"), Color::Clear());
    auto tex = Texture2D::Solid(2, 2, Color::White());
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.GetTexture("_Other"), nullptr);
    m.SetFloat("_Glossiness", 0.5f);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    auto copy = m.Clone();
    EXPECT_EQ(copy->GetColor("_TintColor"), Color::Clear());
    // A clone shares the texture and does not copy its pixels.
    EXPECT_EQ(copy->mainTexture(), tex);
}

TEST_F(MaterialTest, TexturePixelsRoundTripAndBadInputIsRefused) {
    Texture2D t(3, 2);
    t.SetPixel(2, 1, Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(2, 1), Color(1, 0, 0, 1));
    // Reading outside clamps, so (9, 9) gives the pixel at (2, 1); writing outside does nothing.
    EXPECT_EQ(t.GetPixel(9, 9), Color(1, 0, 0, 1)); // clamped to the corner
    t.SetPixel(-1, 0, Color::White());              // ignored
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
    // A 3 by 2 texture needs six colours, and five are refused as a whole.
    t.SetPixels(std::vector<Color>(5, Color::White())); // wrong count: unchanged
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
}

TEST_F(MaterialTest, QualityLevelsSetTheirValuesAndSettersKeepToValidOnes) {
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(QualitySettings::antiAliasing(), 8);
    EXPECT_EQ(QualitySettings::shadowCascades(), 4);
    QualitySettings::SetQualityLevel(1, false); // keeps the expensive anti-aliasing change out
    // Level 5 set the 8 samples, and the false argument left them in place.
    EXPECT_EQ(QualitySettings::antiAliasing(), 8);
    QualitySettings::SetQualityLevel(99);
    // There are six levels, 0 to 5, so 99 ends at 5.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    struct Case {
        // Sample counts go down to the nearest of 0, 2, 4 and 8: 6 gives 4, and 16 stops at 8.
        int given, aa;
    } cases[] = {{0, 0}, {1, 0}, {3, 2}, {6, 4}, {16, 8}};
    for (auto c : cases) {
        QualitySettings::set_antiAliasing(c.given);
        EXPECT_EQ(QualitySettings::antiAliasing(), c.aa) << c.given;
    }
    QualitySettings::set_shadowCascades(2 * 2);
    EXPECT_EQ(QualitySettings::shadowCascades(), 4);
    QualitySettings::set_shadowCascades(3);
    // Three cascades are not on offer, so the setter goes down to two.
    EXPECT_EQ(QualitySettings::shadowCascades(), 2);
    QualitySettings::set_vSyncCount(9);
    EXPECT_EQ(QualitySettings::vSyncCount(), 4);
    QualitySettings::Reset();
}

TEST_F(MaterialTest, FogFactorFollowsItsMode) {
    RenderSettings::Reset();
    // The factor is the share of the surface's own colour that remains: 1 is no fog, 0 is fog
    // alone.
    EXPECT_EQ(RenderSettings::FogFactor(1000), 1.0f); // fog off
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 100;
    RenderSettings::fogEndDistance = 300;
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50), 1.0f);
    // (300 - 200) / (300 - 100) = 0.5; distances before the start or past the end are held at 1
    // and 0.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(200), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(400), 0.0f);
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.1f;
    // Density times distance is 0.1 * 10 = 1.
    EXPECT_NEAR(RenderSettings::FogFactor(10), std::exp(-1.0f), 1e-6f);
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    // The product is squared in this mode: (0.1 * 20) squared is 4.
    EXPECT_NEAR(RenderSettings::FogFactor(20), std::exp(-4.0f), 1e-6f);
    RenderSettings::Reset();
}

} // namespace
