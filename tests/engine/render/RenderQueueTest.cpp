/*
 * Builds small scenes and checks the passes, batches and instances that a RenderQueueBuilder
 * writes into a FrameData. SetUp opens a world build and places the camera; tests add their
 * objects while that build is open, and Build closes it and collects one 640 by 480 camera pass.
 * Objects therefore have to be added before Build is called. The shadow test closes the build
 * itself, since it collects two cameras under several settings.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StickFigureRenderer.h"

using namespace engine;

namespace {

class RenderQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRender({.headless = true, .width = 640, .height = 480});
        World::Reset();
        World::Get().BeginBuild();
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        // The camera looks along +z from ten units back, so objects around the origin are in view.
        camera->transform().set_position({0, 0, -10});
    }
    // Every call makes a new object, but mesh and material are shared pointers, so callers can
    // pass the same ones again and let objects fall into one batch.
    MeshRenderer* Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, Vector3 at,
                      Vector3 scale = {1, 1, 1}) {
        GameObject* go = GameObject::Create("Thing");
        go->transform().set_position(at);
        go->transform().set_localScale(scale);
        go->AddComponent<MeshFilter>(mesh);
        return go->AddComponent<MeshRenderer>(mat);
    }
    FrameData Build() {
        World::Get().EndBuild();
        FrameData frame;
        builder.AddCameraPass(*camera, 640, 480, frame);
        return frame;
    }
    Camera* camera = nullptr;
    RenderQueueBuilder builder;
};

TEST_F(RenderQueueTest, SameMeshAndTextureShareOneBatchWithPerInstanceColour) {
    auto box = Mesh::Box();
    auto red = Material::Create(Color::Red()), blue = Material::Create({0, 0, 1, 1});
    // Even i gives blue and odd i red, so neighbours differ in material and the batch can only
    // hold together if colour is kept per instance.
    for (int i = 0; i < 50; ++i)
        Add(box, i % 2 ? red : blue, {static_cast<float>(i % 10) - 5, 0, 0});
    // A negative scale on one axis reverses the triangles' winding, so this box needs the opposite
    // culling from the other fifty.
    Add(box, red, {0, 2, 0}, {-1, 1, 1}); // mirrored: its own batch
    Add(Mesh::Sphere(), red, {0, -2, 0});
    FrameData frame = Build();
    ASSERT_EQ(frame.passes.size(), 1u);
    const auto& batches = frame.passes[0].batches;
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].instanceCount, 50u);
    EXPECT_FALSE(batches[0].mirrored);
    EXPECT_TRUE(batches[1].mirrored);
    // The 50 boxes, the mirrored one and the sphere.
    EXPECT_EQ(frame.instances.size(), 52u);
    EXPECT_EQ(frame.instances[0].color, Vector4(0, 0, 1, 1));
    EXPECT_EQ(frame.instances[1].color, Vector4(1, 0, 0, 1));
}

TEST_F(RenderQueueTest, ObjectsOutOfViewOrOnHiddenLayersAreLeftOut) {
    auto box = Mesh::Box();
    auto mat = Material::Create(Color::White());
    Add(box, mat, {0, 0, 0});
    Add(box, mat, {0, 0, -20});  // behind the camera
    Add(box, mat, {500, 0, 10}); // far off to the side
    Add(box, mat, {0, 0, 2000}); // beyond the far plane
    // This box and the next stand in view, so only the hidden layer and the disabled renderer can
    // remove them.
    Add(box, mat, {1, 0, 0})->gameObject().set_layer(5);
    Add(box, mat, {-1, 0, 0})->set_enabled(false);
    // Clears bit 5 alone, which leaves the other layers visible.
    camera->cullingMask = ~(1 << 5);
    FrameData frame = Build();
    EXPECT_EQ(frame.instances.size(), 1u);
}

TEST_F(RenderQueueTest, TransparentAndAdditiveBatchesComeAfterOpaque) {
    auto box = Mesh::Box();
    auto glass = Material::Create({1, 1, 1, 0.5f});
    glass->set_renderMode(RenderMode::Transparent);
    auto glow = Material::Create(Color::White());
    glow->set_renderMode(RenderMode::Additive);
    // Added in the reverse of the expected order, so the result cannot come from insertion order.
    // Blended surfaces need the opaque ones behind them drawn first.
    Add(box, glow, {0, 0, 0});
    Add(box, glass, {1, 0, 0});
    Add(box, Material::Create(Color::White()), {2, 0, 0});
    FrameData frame = Build();
    const auto& b = frame.passes[0].batches;
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].mode, RenderMode::Opaque);
    EXPECT_EQ(b[1].mode, RenderMode::Transparent);
    EXPECT_EQ(b[2].mode, RenderMode::Additive);
}

TEST_F(RenderQueueTest, StickFiguresJoinTheSharedBatches) {
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Unit");
        go->transform().set_position({static_cast<float>(i) * 0.5f - 5, -1, 0});
        go->AddComponent<StickFigureRenderer>();
    }
    FrameData frame = Build();
    // Ten primitives per figure make 200 instances, yet the number of batches does not grow with
    // the number of figures.
    EXPECT_EQ(frame.instances.size(), 20u * 10u);
    EXPECT_EQ(frame.passes[0].batches.size(), 2u); // limb segments and heads
}

// The sun's cascades go to the main camera's pass alone, as the light and the quality settings allow.
TEST_F(RenderQueueTest, ShadowsFollowTheSunAndTheQualitySettings) {
    // The tag sets this camera apart from the untagged minimap one, whose pass must get no
    // cascades.
    camera->gameObject().set_tag("MainCamera");
    Camera* other = GameObject::Create("Minimap")->AddComponent<Camera>();
    GameObject* sunGo = GameObject::Create("Sun");
    sunGo->transform().set_eulerAngles({50, 30, 0});
    Light* sun = sunGo->AddComponent<Light>();
    World::Get().EndBuild();
    // Light and quality setting both have to allow shadows, and the stricter one decides softness:
    // Soft under HardOnly keeps its 4 cascades but loses the soft edges. A distance of 0 gives
    // none even when both allow them.
    struct Case {
        LightShadows shadows;
        ShadowQuality quality;
        int cascades;
        float distance;
        int expected;
        bool soft;
    } cases[] = {
        {LightShadows::None, ShadowQuality::All, 2, 100, 0, false},
        {LightShadows::Soft, ShadowQuality::All, 2, 100, 2, true},
        {LightShadows::Soft, ShadowQuality::HardOnly, 4, 100, 4, false},
        {LightShadows::Hard, ShadowQuality::All, 1, 100, 1, false},
        {LightShadows::Hard, ShadowQuality::Disable, 1, 100, 0, false},
        {LightShadows::Hard, ShadowQuality::All, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        sun->shadows = c.shadows;
        QualitySettings::set_shadows(c.quality);
        QualitySettings::set_shadowCascades(c.cascades);
        QualitySettings::set_shadowDistance(c.distance);
        // A new frame per case keeps passes[0] the main camera and passes[1] the minimap.
        FrameData frame;
        builder.AddCameraPass(*camera, 640, 480, frame);
        builder.AddCameraPass(*other, 640, 480, frame);
        EXPECT_EQ(frame.passes[0].shadow.count, c.expected);
        EXPECT_EQ(frame.passes[0].shadow.soft, c.soft);
        EXPECT_EQ(frame.passes[1].shadow.count, 0);
    }
    // The settings are static and would otherwise stay in force for later tests in the same
    // process.
    QualitySettings::Reset();
}

} // namespace
