#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StickFigureRenderer.h"

using namespace engine;

// Draws real frames in a window (under Xvfb in the test script) and looks at the pixels.
namespace {

constexpr int kWidth = 320, kHeight = 240;

struct Rgb {
    int r, g, b;
};

class SceneRenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { InstallRender({.headless = false, .width = kWidth, .height = kHeight}); }
    static void TearDownTestSuite() { ShutdownRender(); }

    void SetUp() override {
        if (RenderSystem::Get()->renderer().headless()) GTEST_SKIP() << "no display for a window";
        World::Reset();
        RenderSettings::Reset();
        RenderSettings::ambientLight = {0.4f, 0.4f, 0.4f, 1};
    }

    GameObject* Object(const char* name, const Vector3& pos) {
        GameObject* go = GameObject::Create(name);
        go->transform().set_position(pos);
        return go;
    }
    MeshRenderer* Shape(const char* name, std::shared_ptr<Mesh> mesh, const Color& color, const Vector3& pos,
                        bool lit = true) {
        GameObject* go = Object(name, pos);
        go->AddComponent<MeshFilter>(std::move(mesh));
        return go->AddComponent<MeshRenderer>(Material::Create(color, lit));
    }
    // Ground, a castle block, a ball and a post, seen from above and behind, lit by one sun.
    void BuildScene() {
        World::Get().BeginBuild();
        camera = Object("Main Camera", {0, 6, -12})->AddComponent<Camera>();
        camera->gameObject().set_tag("MainCamera");
        camera->transform().LookAt(Vector3(0, 0, 0));
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.1f, 0.2f, 0.9f, 1};
        GameObject* sun = Object("Directional Light", {0, 10, 0});
        sun->transform().set_eulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->color = Color::White();
        Shape("Ground", Mesh::Plane(200, 200, 4), {0.2f, 0.8f, 0.2f, 1}, {0, 0, 0});
        Shape("Castle block", Mesh::Box({2, 2, 2}), {0.9f, 0.1f, 0.1f, 1}, {0, 1, 0});
        Shape("Ball", Mesh::Sphere(0.8f), {0.1f, 0.2f, 1.0f, 1}, {-4, 0.8f, 0});
        Shape("Post", Mesh::Cylinder(0.5f, 2, 12), {1, 1, 0, 1}, {4, 1, 0}, false);
        World::Get().EndBuild();
    }
    void Draw() {
        World::Get().Frame(1.0f / 60.0f);
        ASSERT_TRUE(RenderSystem::Get()->renderer().ReadPixels(pixels, width, height));
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(const Vector3& p) const {
        Vector3 s = camera->WorldToScreenPoint(p);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(SceneRenderTest, ObjectsShowTheirColoursWhereTheCameraProjectsThem) {
    BuildScene();
    Draw();
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    Rgb block = AtWorld({0, 1, -1}); // front face of the block
    EXPECT_GT(block.r, 100);
    EXPECT_LT(block.g, 60);
    Rgb ball = AtWorld({-4, 0.8f, 0});
    EXPECT_GT(ball.b, 120);
    EXPECT_GT(ball.b, ball.r * 2);
    Rgb post = AtWorld({4, 1, -0.5f}); // unlit: exactly its colour
    EXPECT_EQ(post.r, 255);
    EXPECT_EQ(post.g, 255);
    EXPECT_EQ(post.b, 0);
    Rgb ground = AtWorld({-2, 0, -4});
    EXPECT_GT(ground.g, 100);
    EXPECT_GT(ground.g, ground.r * 2);
    // The top rows look over the horizon into the background colour.
    Rgb sky = At(kWidth / 2, kHeight - 2);
    EXPECT_NEAR(sky.r, 26, 1);
    EXPECT_NEAR(sky.g, 51, 1);
    EXPECT_NEAR(sky.b, 230, 1);
    EXPECT_GE(RenderSystem::Get()->renderer().lastFrameStats().instances, 4);
}

// Small meshes are drawn pre-transformed and large ones instanced; both must keep their front faces when
// an object is mirrored by a negative scale.
TEST_F(SceneRenderTest, MirroredAndSharedMeshesStillShowTheirFronts) {
    BuildScene();
    auto box = Mesh::Box();
    auto ball = Mesh::Sphere(0.5f, 40, 30);
    ASSERT_GT(ball->vertices().size(), 1000u);
    auto mat = Material::Create({1, 0, 1, 1}, false);
    World::Get().BeginBuild();
    for (int i = 0; i < 4; ++i) {
        GameObject* go = Object("Crate", {-4.5f + 3.0f * i, 1, -6});
        go->transform().set_localScale({i % 2 ? -1.0f : 1.0f, 1, 1});
        go->AddComponent<MeshFilter>(i < 2 ? box : ball);
        go->AddComponent<MeshRenderer>(mat);
    }
    World::Get().EndBuild();
    Draw();
    for (int i = 0; i < 4; ++i) {
        Rgb c = AtWorld({-4.5f + 3.0f * i, 1, -6.45f});
        EXPECT_EQ(c.r, 255) << i;
        EXPECT_EQ(c.g, 0) << i;
        EXPECT_EQ(c.b, 255) << i;
    }
}

TEST_F(SceneRenderTest, FogTurnsFarGroundTowardsTheFogColour) {
    BuildScene();
    const Vector3 far{0, 0, 60}, near{-2, 0, -4};
    Draw();
    Rgb clearFar = AtWorld(far);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = {1, 0, 1, 1};
    RenderSettings::fogStartDistance = 12;
    RenderSettings::fogEndDistance = 40;
    Draw();
    Rgb foggyFar = AtWorld(far);
    Rgb foggyNear = AtWorld(near);
    EXPECT_EQ(foggyFar.r, 255);
    EXPECT_EQ(foggyFar.b, 255);
    EXPECT_LT(clearFar.b, 60);
    EXPECT_GT(foggyNear.g, 100); // nearer than the fog's start: untouched
    EXPECT_LT(foggyNear.b, 60);
}

// A floating slab shades the ground beside it, away from the sun, in whichever cascade its depth falls, for
// both fits; no shadow with the light's shadows off or past the shadow distance. A frame samples the map the
// frame before drew, so each case draws twice.
TEST_F(SceneRenderTest, SunShadowsFallOnTheGroundInEveryCascade) {
    BuildScene();
    World::Get().BeginBuild();
    camera->transform().set_position({0, 12, -20});
    camera->transform().LookAt(Vector3(0, 0, 15));
    Light* sun = Light::mainDirectional();
    sun->transform().set_eulerAngles({50, 90, 0}); // towards +x, down
    MeshRenderer* slab = Shape("Slab", Mesh::Box({4, 2, 16}), {0.9f, 0.9f, 0.9f, 1}, {0, 3, 0});
    for (const char* name : {"Ball", "Post", "Castle block"})
        GameObject::Find(name)->SetActive(false);
    World::Get().EndBuild();
    struct Case {
        int cascades;
        ShadowProjection fit;
        float
            z; // of the slab: at z 0, 25, 50 and 100 it lies in the first to the fourth of 4 cascades to 200
        LightShadows shadows;
        float distance;
        bool shaded;
    } cases[] = {
        {1, ShadowProjection::StableFit, 25, LightShadows::Hard, 200, true},
        {1, ShadowProjection::CloseFit, 50, LightShadows::Soft, 200, true},
        {2, ShadowProjection::StableFit, 0, LightShadows::Soft, 200, true},
        {2, ShadowProjection::CloseFit, 100, LightShadows::Hard, 200, true},
        {4, ShadowProjection::CloseFit, 0, LightShadows::Hard, 200, true},
        {4, ShadowProjection::StableFit, 25, LightShadows::Soft, 200, true},
        {4, ShadowProjection::CloseFit, 50, LightShadows::Hard, 200, true},
        {4, ShadowProjection::StableFit, 100, LightShadows::Soft, 200, true},
        {1, ShadowProjection::StableFit, 25, LightShadows::None, 200, false},
        {2, ShadowProjection::StableFit, 100, LightShadows::Hard, 60, false},
        {1, ShadowProjection::StableFit, 25, LightShadows::Hard, 0, false},
    };
    for (const Case& c : cases) {
        QualitySettings::set_shadows(ShadowQuality::All);
        QualitySettings::set_shadowCascades(c.cascades);
        QualitySettings::set_shadowProjection(c.fit);
        QualitySettings::set_shadowDistance(c.distance);
        sun->shadows = c.shadows;
        slab->transform().set_position({0, 3, c.z});
        Draw();
        Draw();
        // The slab's shadow reaches from x -0.3 to 5.4; the slab itself covers x -2 to 2.
        Rgb inShade = AtWorld({4, 0, c.z}), inSun = AtWorld({-4, 0, c.z});
        const std::string what = std::to_string(c.cascades) + " cascades, slab at z " + std::to_string(c.z);
        if (c.shaded) {
            EXPECT_LT(inShade.g * 10, inSun.g * 6) << what;
            EXPECT_GT(inShade.g, 40) << what << ": ambient light stays";
        } else {
            EXPECT_NEAR(inShade.g, inSun.g, 3) << what;
        }
    }
    QualitySettings::Reset();
}

// A low sun throws a large ball's shadow far across the ground, in each cascade count, from the first frames
// after it was built (the map is drawn from this frame's instances, not the last frame's); the ground is
// drawn with the shadow look-up only round where shadows can fall, and stays whole and evenly lit across the
// edges of that part.
TEST_F(SceneRenderTest, ALowSunsLongShadowFallsFarFromItsCasterOnGroundDrawnWhole) {
    BuildScene();
    World::Get().BeginBuild();
    camera->transform().set_position({0, 12, -20});
    camera->transform().LookAt(Vector3(0, 0, 15));
    Light* sun = Light::mainDirectional();
    sun->transform().set_eulerAngles({20, 90, 0}); // towards +x, 20 degrees down
    sun->shadows = LightShadows::Soft;
    auto ball = Mesh::Sphere(1.0f, 24, 16);
    ASSERT_GT(ball->vertices().size(), 256u); // drawn as instances, not pre-transformed
    Shape("High ball", ball, {0.9f, 0.9f, 0.9f, 1}, {0, 4, 10});
    for (const char* name : {"Ball", "Post", "Castle block"})
        GameObject::Find(name)->SetActive(false);
    World::Get().EndBuild();
    const float far = 4 / std::tan(20 * math::kDeg2Rad); // the shadow's centre, beyond the ball along x
    for (int cascades : {1, 2, 4}) {
        QualitySettings::set_shadows(ShadowQuality::All);
        QualitySettings::set_shadowCascades(cascades);
        QualitySettings::set_shadowDistance(200);
        Draw();
        Draw();
        const std::string what = std::to_string(cascades) + " cascades";
        const Rgb inShade = AtWorld({far, 0, 10}), inSun = AtWorld({-far, 0, 10});
        EXPECT_LT(inShade.g * 10, inSun.g * 6) << what;
        // Every ground pixel of a column and of a row through the shadow is ground, and away from the
        // shadow as bright as the ground in the sun.
        const int column = static_cast<int>(camera->WorldToScreenPoint({-far, 0, 10}).x);
        const int horizon = static_cast<int>(camera->WorldToScreenPoint({0, 0, 95}).y);
        for (int y = 0; y < horizon; ++y) {
            const Rgb c = At(column, y);
            EXPECT_GT(c.g, c.b) << what << ", row " << y;
            EXPECT_NEAR(c.g, inSun.g, 8) << what << ", row " << y;
        }
        const int row = static_cast<int>(camera->WorldToScreenPoint({0, 0, 10}).y);
        for (int x = 0; x < kWidth; ++x)
            EXPECT_GT(At(x, row).g, At(x, row).b) << what << ", column " << x;
    }
    QualitySettings::Reset();
}

TEST_F(SceneRenderTest, SkyClearShowsTheGradient) {
    BuildScene();
    camera->clearFlags = CameraClearFlags::Skybox;
    RenderSettings::skyTopColor = {1, 0, 0, 1};
    RenderSettings::skyHorizonColor = {0, 1, 0, 1};
    Draw();
    Rgb top = At(kWidth / 2, kHeight - 1);
    EXPECT_GT(top.g, 60); // just above the horizon: mostly horizon colour
    EXPECT_GT(top.r, 20);
    EXPECT_EQ(top.b, 0);
}

TEST_F(SceneRenderTest, ScreenQuadsLandOnTheirPixelsAndClip) {
    BuildScene();
    TextureHandle glyph = TextureStore::Create(2, 2, TextureFormat::A8);
    const uint8_t alpha[4] = {255, 0, 0, 255};
    TextureStore::Update(glyph, 0, 0, 2, 2, alpha);
    uint32_t painter = DrawList2D::AddPainter([glyph] {
        DrawList2D& l = DrawList2D::Get();
        l.AddRect({10, 10, 20, 20}, {1, 1, 0, 1});
        l.PushClipRect({100, 100, 10, 10});
        l.AddRect({95, 95, 30, 30}, {1, 0, 1, 1});
        l.PopClipRect();
        Quad2D q;
        q.rect = {200, 20, 40, 40};
        q.texture = glyph;
        q.color = {0, 1, 1, 1};
        TextureStore::White();
        l.AddQuad(q);
    });
    Draw();
    DrawList2D::RemovePainter(painter);
    TextureStore::Destroy(glyph);
    auto isColour = [](Rgb c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; };
    EXPECT_TRUE(isColour(At(10, 10), 255, 255, 0));
    EXPECT_TRUE(isColour(At(29, 29), 255, 255, 0));
    EXPECT_FALSE(isColour(At(30, 30), 255, 255, 0));
    EXPECT_FALSE(isColour(At(9, 15), 255, 255, 0));
    EXPECT_TRUE(isColour(At(105, 105), 255, 0, 255));
    EXPECT_FALSE(isColour(At(98, 105), 255, 0, 255)); // inside the quad, outside its clip
    EXPECT_FALSE(isColour(At(112, 105), 255, 0, 255));
    // The single-channel texture's opaque texels show the quad colour, its clear ones the scene.
    EXPECT_TRUE(isColour(At(205, 25), 0, 255, 255));  // texel (0, 0)
    EXPECT_FALSE(isColour(At(235, 25), 0, 255, 255)); // texel (1, 0)
    EXPECT_TRUE(isColour(At(235, 55), 0, 255, 255));  // texel (1, 1)
}

TEST_F(SceneRenderTest, BillboardsAndSpritesDrawInTheWorld) {
    BuildScene();
    World::Get().BeginBuild();
    GameObject* go = Object("House picture", {-2, 3, 0});
    auto sprite = Sprite::Create(Texture2D::Solid(8, 8, {0, 1, 1, 1}), {}, {0.5f, 0.5f}, 8);
    go->AddComponent<SpriteRenderer>(sprite);
    World::Get().EndBuild();
    uint32_t painter = DrawList2D::AddPainter([] {
        Billboard b;
        b.position = {2, 3, 0};
        b.size = {1.5f, 0.3f};
        b.color = {1, 0.5f, 0, 1};
        DrawList2D::Get().AddBillboard(b);
    });
    Draw();
    DrawList2D::RemovePainter(painter);
    Rgb bar = AtWorld({2, 3, 0});
    EXPECT_EQ(bar.r, 255);
    EXPECT_NEAR(bar.g, 128, 1);
    EXPECT_EQ(bar.b, 0);
    Rgb pic = AtWorld({-2, 3, 0});
    EXPECT_EQ(pic.r, 0);
    EXPECT_EQ(pic.g, 255);
    EXPECT_EQ(pic.b, 255);
    // A billboard behind the block is hidden by it.
    painter = DrawList2D::AddPainter([] {
        Billboard b;
        b.position = {0, 1, 3};
        b.size = {0.5f, 0.5f};
        b.color = {1, 1, 1, 1};
        DrawList2D::Get().AddBillboard(b);
    });
    Draw();
    DrawList2D::RemovePainter(painter);
    Rgb hidden = AtWorld({0, 1, 3});
    EXPECT_LT(hidden.g, 60);
}

TEST_F(SceneRenderTest, StickFiguresDrawTheirBodyHeadAndParts) {
    BuildScene();
    World::Get().BeginBuild();
    GameObject* go = Object("Unit", {-2, 0, -5});
    go->transform().set_eulerAngles({0, 180, 0}); // facing the camera
    auto* figure = go->AddComponent<StickFigureRenderer>();
    figure->height = 3;
    figure->girth = 2;
    figure->headSize = 0.25f;
    figure->set_sharedMaterial(Material::Create({1, 0, 0, 1}, false));
    figure->headColor = {1, 1, 1, 1};
    figure->parts.push_back(
        {FigureBone::Chest, FigureShape::Box, {0, 0.7f, 0.2f}, {0.6f, 0.6f, 0.1f}, {}, {0, 1, 1, 1}});
    World::Get().EndBuild();
    Draw();
    Rgb trunk = AtWorld({-2, 1.4f, -5.18f});
    EXPECT_GT(trunk.r, 150);
    EXPECT_LT(trunk.g, 60);
    Rgb head = AtWorld({-2, 3 - 0.375f, -5.2f});
    EXPECT_GT(head.r, 150);
    EXPECT_GT(head.g, 150);
    EXPECT_GT(head.b, 150);
    // The part sits in front of the chest (the figure's +Z faces the camera).
    Rgb badge = AtWorld({-2, 1.99f, -5.25f});
    EXPECT_LT(badge.r, 80);
    EXPECT_GT(badge.g, 120);
}

// The ground and the sky are drawn before the crowd, the ground and the figures from one buffer: the frame
// is the crowd drawn alone laid over the ground drawn alone, and every triangle is drawn once.
TEST_F(SceneRenderTest, FiguresStandInFrontOfTheSkyAndTheGroundDrawnBeforeThem) {
    World::Get().BeginBuild();
    camera = Object("Main Camera", {0, 2, -8})->AddComponent<Camera>();
    camera->gameObject().set_tag("MainCamera");
    camera->clearFlags = CameraClearFlags::Skybox;
    Object("Directional Light", {0, 10, 0})->AddComponent<Light>()->color = Color::White();
    GameObject* ground = &Shape("Ground", Mesh::Plane(200, 200, 4), {0, 1, 0, 1}, {0, 0, 0})->gameObject();
    auto red = Material::Create({1, 0, 0, 1});
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 30; ++i) {
        // A little above the ground, so that no part of a figure sinks into it.
        GameObject* go = Object("Unit", {static_cast<float>(i % 10) * 2.0f - 9.0f, 0.2f, (i / 10) * 3.0f});
        go->transform().set_eulerAngles({0, 180, 0});
        auto* f = go->AddComponent<StickFigureRenderer>();
        f->height = 3;
        f->girth = 2;
        f->set_sharedMaterial(red);
        crowd.push_back(go);
    }
    World::Get().EndBuild();
    // With the clock standing, so that the figures hold their pose from frame to frame.
    auto draw = [&](bool withGround, bool withCrowd) {
        ground->SetActive(withGround);
        for (GameObject* go : crowd)
            go->SetActive(withCrowd);
        World::Get().Frame(0.0f);
        EXPECT_TRUE(RenderSystem::Get()->renderer().ReadPixels(pixels, width, height));
        return std::make_pair(pixels, RenderSystem::Get()->renderer().lastFrameStats().triangles);
    };
    const auto [all, allTriangles] = draw(true, true);
    const auto [groundOnly, groundTriangles] = draw(true, false);
    const auto [crowdOnly, crowdTriangles] = draw(false, true);
    const auto [skyOnly, noTriangles] = draw(false, false);
    ASSERT_EQ(all.size(), skyOnly.size());
    EXPECT_GT(groundTriangles, 0);
    EXPECT_GT(crowdTriangles, 0);
    EXPECT_EQ(allTriangles, groundTriangles + crowdTriangles);
    int figurePixels = 0, wrong = 0;
    for (size_t p = 0; p < all.size(); p += 4) {
        auto same = [p](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
            return std::equal(a.begin() + p, a.begin() + p + 3, b.begin() + p);
        };
        const bool figure = !same(crowdOnly, skyOnly);
        figurePixels += figure ? 1 : 0;
        wrong += same(all, figure ? crowdOnly : groundOnly) ? 0 : 1;
    }
    EXPECT_GT(figurePixels, 1000);
    EXPECT_EQ(wrong, 0);
}

// A crowd of figures near and far, with the sun's shadows: pre-transformed by one worker or by three, the
// frame is the same pixel for pixel, and it shows the crowd.
TEST_F(SceneRenderTest, FiguresDrawTheSameWithOneOrThreeWorkers) {
    BuildScene();
    World::Get().BeginBuild();
    Light::mainDirectional()->shadows = LightShadows::Hard;
    auto red = Material::Create({1, 0, 0, 1});
    for (int i = 0; i < 400; ++i) {
        GameObject* go =
            Object("Unit", {static_cast<float>(i % 40) - 20.0f, 0, static_cast<float>(i / 40) * 6.0f});
        go->transform().set_eulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        auto* f = go->AddComponent<StickFigureRenderer>();
        f->set_sharedMaterial(red);
        f->restMotion = i % 2 ? FigureMotion::Run : FigureMotion::Swing;
        f->parts.push_back({FigureBone::HandR, FigureShape::Box, {0, -0.05f, 0.5f}, {0.05f, 0.05f, 1.2f}});
    }
    World::Get().EndBuild();
    auto frame = [&](int threads) {
        Workers::Get().SetThreads(threads);
        // Twice, with the clock standing: the sun's map a frame draws is sampled by the next.
        World::Get().Frame(0.0f);
        World::Get().Frame(0.0f);
        EXPECT_TRUE(RenderSystem::Get()->renderer().ReadPixels(pixels, width, height));
        return pixels;
    };
    const std::vector<uint8_t> one = frame(1), three = frame(3);
    Workers::Get().SetThreads(1);
    ASSERT_EQ(one.size(), three.size());
    EXPECT_TRUE(one == three);
    int crowd = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            crowd += At(x, y).r > 120 && At(x, y).g < 60 ? 1 : 0;
    EXPECT_GT(crowd, 400);
}

TEST_F(SceneRenderTest, AntiAliasingBlendsEdgesAndCanBeTurnedOff) {
    BuildScene();
    // A white unlit block edge on the blue background: without anti-aliasing every pixel of a row across
    // the top edge is one or the other.
    World::Get().BeginBuild();
    Shape("Slab", Mesh::Box({6, 0.2f, 0.2f}), {1, 1, 1, 1}, {0, 5.2f, 0}, false)
        ->transform()
        .set_eulerAngles({0, 0, 7});
    World::Get().EndBuild();
    auto mixedPixels = [&] {
        int mixed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Rgb c = At(x, y);
                if (c.b > 235 && c.r > 40 && c.r < 220) ++mixed; // between background and white
            }
        return mixed;
    };
    QualitySettings::set_antiAliasing(0);
    Draw();
    int hard = mixedPixels();
    QualitySettings::set_antiAliasing(4);
    Draw();
    int smooth = mixedPixels();
    QualitySettings::set_antiAliasing(0);
    EXPECT_EQ(hard, 0);
    EXPECT_GT(smooth, 20);
}

TEST_F(SceneRenderTest, ParticlesShowAsCameraFacingDots) {
    BuildScene();
    World::Get().BeginBuild();
    auto* ps = Object("Sparks", {2, 3, -3})->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->startLifetime = 10;
    ps->startColor = {1, 0, 0, 1};
    ps->shapeRadius = 0;
    World::Get().EndBuild();
    ps->Emit(1);
    Draw();
    Rgb dot = AtWorld({2, 3, -3});
    EXPECT_GT(dot.r, 200);
    EXPECT_LT(dot.g, 40);
    // Added light keeps what is behind it: the ground's green shows through a red glow.
    ps->additive = true;
    ps->startColor = {1, 0, 0, 1};
    ps->transform().set_position({-2, 0.2f, -4});
    ps->simulationSpace = ParticleSystemSimulationSpace::Local;
    ps->Clear();
    ps->Emit(1);
    Draw();
    Rgb glow = AtWorld({-2, 0.2f, -4});
    EXPECT_GT(glow.r, 200);
    EXPECT_GT(glow.g, 100);
}

TEST_F(SceneRenderTest, TexturesSurviveANewWindow) {
    BuildScene();
    TextureHandle tex = TextureStore::Create(1, 1, TextureFormat::RGBA8);
    const uint8_t orange[4] = {255, 128, 0, 255};
    TextureStore::Update(tex, 0, 0, 1, 1, orange);
    uint32_t painter = DrawList2D::AddPainter([tex] {
        DrawList2D::Get().AddImage({50, 50, 10, 10}, tex, {0, 0, 1, 1}, Color::White());
    });
    Draw();
    ShutdownRender();
    InstallRender({.headless = false, .width = kWidth, .height = kHeight});
    Draw();
    DrawList2D::RemovePainter(painter);
    TextureStore::Destroy(tex);
    Rgb c = At(55, 55);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 0);
}

TEST_F(SceneRenderTest, ScreenshotWritesTheLastFrameAsPng) {
    BuildScene();
    Draw();
    std::string path = ::testing::TempDir() + "pinfolk_screenshot_test.png";
    ASSERT_TRUE(RenderSystem::Get()->renderer().Screenshot(path));
    int w = 0, h = 0;
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png::Read(path, w, h, png));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    // PNG rows run top-down, the frame's bottom-up.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{160, 120}, std::pair{319, 239}}) {
        const uint8_t* a = &png[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        const uint8_t* b = &pixels[(static_cast<size_t>(y) * w + x) * 4];
        EXPECT_EQ(std::vector<uint8_t>(a, a + 3), std::vector<uint8_t>(b, b + 3)) << x << "," << y;
    }
    std::remove(path.c_str());
}

} // namespace
