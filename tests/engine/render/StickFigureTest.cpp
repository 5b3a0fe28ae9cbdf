/*
 * Checks the stick figure through what it hands out: the primitives from CollectPrimitives and the
 * joint matrices from ComputeBones. Both are worked out when called, so a test can change height,
 * parts or animation state after Make and read the result at once. The tests cover size and
 * placement, the loss of detail with distance, the choice of motion from a clip name, the pose
 * under an Animator, and extra parts fixed to a bone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StickFigureRenderer.h"

using namespace engine;

namespace {

class StickFigureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRender({.headless = true});
        World::Reset();
    }
    // The build is closed before returning, so the figure is already live in the world when a test
    // changes its fields.
    StickFigureRenderer* Make(const Vector3& at = {0, 0, 0}) {
        World::Get().BeginBuild();
        GameObject* go = GameObject::Create("Unit");
        go->transform().set_position(at);
        auto* f = go->AddComponent<StickFigureRenderer>();
        World::Get().EndBuild();
        return f;
    }
    // glm stores matrices by column, so column 3 holds the translation, which is the joint's
    // position in the world.
    static Vector3 Joint(const std::array<Matrix4, kFigureBoneCount>& bones, FigureBone b) {
        return Vector3(bones[static_cast<int>(b)][3]);
    }
};

TEST_F(StickFigureTest, StandsOnItsOriginAtItsHeight) {
    StickFigureRenderer* f = Make({5, 0, 2});
    f->height = 3;
    std::vector<StickFigureRenderer::Primitive> prims;
    f->CollectPrimitives(prims);
    ASSERT_EQ(prims.size(), 10u); // trunk, four arm and four leg segments, head
    // Both start far outside the figure's range, so the first vertex replaces them.
    float top = -1e9f, bottom = 1e9f;
    for (const auto& p : prims)
        for (const auto& v : p.mesh->vertices()) {
            // Measures the real mesh vertices in world space, so a wrong model matrix shows up as
            // well as a wrong bone.
            float y = (p.model * Vector4(v.position, 1.0f)).y;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
    EXPECT_NEAR(top, 3.0f, 0.05f);
    EXPECT_NEAR(bottom, 0.0f, 0.1f);
    std::array<Matrix4, kFigureBoneCount> bones;
    f->ComputeBones(bones);
    EXPECT_NEAR(Joint(bones, FigureBone::Hips).x, 5, 1e-4f);
    Vector3 head = f->headCentre();
    // The head is 0.18 of the height across and its centre lies half of that below the top: 3 -
    // 0.27 = 2.73.
    EXPECT_NEAR(head.y, 3 - 0.18f * 3 * 0.5f, 0.05f);
    EXPECT_NEAR(head.x, 5, 0.05f);
    EXPECT_LT(Joint(bones, FigureBone::HandL).x, 5); // left is -X in a figure facing +Z
    EXPECT_GT(Joint(bones, FigureBone::HandR).x, 5);
}

TEST_F(StickFigureTest, FarFiguresUseCoarserShapes) {
    StickFigureRenderer* f = Make();
    // Counts parts and triangles apart, so that a figure that drops parts is told from one that
    // merely uses coarser meshes.
    auto triangles = [&](Vector3 eye) {
        std::vector<StickFigureRenderer::Primitive> prims;
        f->CollectPrimitives(prims, &eye);
        size_t n = 0;
        for (const auto& p : prims)
            n += p.mesh->triangleCount();
        return std::pair{prims.size(), n};
    };
    // No pixel scale is passed here, so detail depends on the eye's distance alone, and no part
    // may be dropped.
    auto [nearParts, nearTris] = triangles({0, 1, -10});
    auto [farParts, farTris] = triangles({0, 1, -100});
    EXPECT_EQ(nearParts, farParts);
    EXPECT_LT(farTris, nearTris * 3 / 4);
}

// With the screen's scale known, detail follows the figure's height in pixels: an eye-sized part goes first,
// a sword stays while the figure is visible at all, and coarser shapes come with smaller figures.
TEST_F(StickFigureTest, SmallOnScreenDropsTinyPartsAndCoarsens) {
    StickFigureRenderer* f = Make();
    f->height = 2;
    f->parts.push_back({FigureBone::Head, FigureShape::Sphere, {0.05f, 0.2f, 0.15f}, Vector3(0.04f)});
    f->parts.push_back({FigureBone::HandR, FigureShape::Box, {0, 0, 0.5f}, {0.04f, 0.1f, 0.9f}});
    // 360 rows from the middle to the edge, divided by tan 30 degrees, is about 623, rounded here.
    // Size in pixels is then size * 620 / distance: the figure of height 2 at distance 5 spans
    // 248.
    const float pixelsPerUnit = 620; // 720 rows under a 60 degree view
    auto look = [&](float distance) {
        std::vector<StickFigureRenderer::Primitive> prims;
        // Level with the middle of the figure, so the distance given is also the distance to its
        // centre.
        const Vector3 eye{0, 1, -distance};
        f->CollectPrimitives(prims, &eye, pixelsPerUnit);
        size_t triangles = 0;
        for (const auto& p : prims)
            triangles += p.mesh->triangleCount();
        return std::pair{prims.size(), triangles};
    };
    std::vector<StickFigureRenderer::Primitive> all;
    // Without an eye nothing is dropped for distance, which gives the full count to compare with:
    // ten body primitives and two parts.
    f->CollectPrimitives(all);
    auto [nearParts, nearTris] = look(5);   // 248 pixels tall
    auto [midParts, midTris] = look(25);    // 50 pixels: the eye spans 1 pixel
    auto [farParts, farTris] = look(60);    // 21 pixels
    // The sword, 0.9 long, spans 0.9 * 620 / 600 = 0.93 pixels here and goes too; at 60 it still
    // spans about 9.
    auto [tinyParts, tinyTris] = look(600); // 2 pixels: the sword spans 1
    EXPECT_EQ(nearParts, all.size());
    EXPECT_EQ(midParts, all.size() - 1);
    EXPECT_EQ(farParts, all.size() - 1);
    EXPECT_EQ(tinyParts, all.size() - 2);
    EXPECT_LT(midTris, nearTris);
    EXPECT_LT(farTris, midTris);
}

TEST_F(StickFigureTest, ClipNamesChooseMotions) {
    StickFigureRenderer* f = Make();
    // An entry in motions decides for its clip name: Attack2 gives Thrust, while Attacking, which
    // has no entry, gives Swing. A name that suggests no motion, such as Dance, falls back to
    // Idle.
    f->motions = {{"Attack2", FigureMotion::Thrust}};
    struct Case {
        const char* clip;
        FigureMotion motion;
    } cases[] = {
        {"Running", FigureMotion::Run},    {"Idle", FigureMotion::Idle},   {"Attacking", FigureMotion::Swing},
        {"Attack2", FigureMotion::Thrust}, {"Shoot", FigureMotion::Shoot}, {"Spawning", FigureMotion::Cast},
        {"Die", FigureMotion::Fall},       {"Walk", FigureMotion::Walk},   {"Dance", FigureMotion::Idle}};
    for (const auto& c : cases)
        EXPECT_EQ(f->MotionFor(c.clip), c.motion) << c.clip;
}

TEST_F(StickFigureTest, RunningStridesAndTheAnimatorDrivesThePose) {
    // The base SetUp installs only the renderer, so animation is installed here, before the
    // Animator is added and a frame runs.
    InstallAnimation();
    StickFigureRenderer* f = Make();
    auto controller = std::make_shared<AnimatorController>("Unit");
    controller->AddState("Idle", MakeClip("Idle", 1.0f, WrapMode::Loop));
    controller->AddState("Running", MakeClip("Running", 1.0f, WrapMode::Loop));
    controller->SetDefaultState("Idle");
    auto* animator = f->gameObject().AddComponent<Animator>(controller);
    // One frame lets the animator enter its default state, so the first pose is the idle one with
    // the feet side by side.
    World::Get().Frame(0.02f);
    std::array<Matrix4, kFigureBoneCount> bones;
    f->ComputeBones(bones);
    float idleGap = Joint(bones, FigureBone::FootL).z - Joint(bones, FigureBone::FootR).z;
    EXPECT_NEAR(idleGap, 0, 0.01f);
    // No frame runs between Play and ComputeBones, so the pose has to be read from the animator's
    // state at the moment of the call.
    animator->Play("Running", 0, 0.25f); // a quarter into the stride: left leg forward
    f->ComputeBones(bones);
    EXPECT_GT(Joint(bones, FigureBone::FootL).z, 0.3f);
    EXPECT_LT(Joint(bones, FigureBone::FootR).z, -0.3f);
    EXPECT_LT(Joint(bones, FigureBone::HandL).z, Joint(bones, FigureBone::HandR).z); // arms swing opposite
}

TEST_F(StickFigureTest, PartsFollowTheirBoneAndTakeTheBodyColourWhenAsked) {
    StickFigureRenderer* f = Make();
    f->set_sharedMaterial(Material::Create(Color::Red()));
    f->parts.push_back(
        {FigureBone::HandR, FigureShape::Box, {0, -0.05f, 0.3f}, {0.05f, 0.05f, 0.8f}, {}, Color::Green()});
    // The last value asks for the body's colour, so the white given before it is ignored and the
    // cone comes out red.
    f->parts.push_back(
        {FigureBone::Head, FigureShape::Cone, {0, 0.3f, 0}, {0.4f, 0.3f, 0.4f}, {}, Color::White(), true});
    std::vector<StickFigureRenderer::Primitive> prims;
    f->CollectPrimitives(prims);
    // The ten body primitives come first and the parts follow in the order they were pushed, so
    // the box is 10 and the cone 11.
    ASSERT_EQ(prims.size(), 12u);
    EXPECT_EQ(prims[0].color, Color::Red()); // the trunk wears the army colour
    EXPECT_EQ(prims[10].color, Color::Green());
    EXPECT_EQ(prims[11].color, Color::Red());
    std::array<Matrix4, kFigureBoneCount> bones;
    f->ComputeBones(bones);
    // The box's origin in the world must equal its offset carried through the hand's matrix. The 1
    // in the fourth place makes the joint's translation count.
    Vector3 sword = Vector3(prims[10].model[3]);
    EXPECT_LT(glm::distance(
                  sword, Vector3(bones[static_cast<int>(FigureBone::HandR)] * Vector4(0, -0.05f, 0.3f, 1))),
              1e-4f);
}

} // namespace
