/*
 * Checks the camera's projection in both directions and how cameras are chosen and ordered.
 * MakeCamera builds a camera at a given pose, and the tests compare its screen, viewport and ray
 * results with positions worked out by hand for a 640 by 480 screen. Screen size and the world are
 * shared state, so SetUp sets both again for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRender({.headless = true, .width = 640, .height = 480});
        // The size test leaves the screen at 1000 by 500, so the size is set anew here.
        Screen::SetResolution(640, 480, false);
        World::Reset();
    }
    // The tag, pose and camera component are all in place before the build ends. The world owns
    // the camera; the returned pointer is good until its object is destroyed.
    Camera* MakeCamera(const Vector3& pos, const Vector3& euler, std::string tag = "Untagged") {
        World::Get().BeginBuild();
        GameObject* go = GameObject::Create("Camera");
        go->set_tag(std::move(tag));
        go->transform().set_position(pos);
        go->transform().set_eulerAngles(euler);
        Camera* cam = go->AddComponent<Camera>();
        World::Get().EndBuild();
        return cam;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ProjectsLeftHandedWithZAsDistanceInFront) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // The camera looks along +Z from -10, so the origin falls on the screen's centre (320, 240) at
    // distance 10.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {320, 240, 10}, 1e-3f);
    Vector3 right = cam->WorldToScreenPoint({1, 0, 0});
    Vector3 up = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 320);
    EXPECT_NEAR(right.y, 240, 1e-3f);
    // Screen y grows upwards: a point above the axis lands above 240.
    EXPECT_GT(up.y, 240);
    EXPECT_NEAR(up.x, 320, 1e-3f);
    // The top edge of the view at distance 10 lies tan(30 degrees) * 10 above the axis.
    Vector3 top = cam->WorldToScreenPoint({0, std::tan(30.0f * math::kDeg2Rad) * 10, 0});
    // That is half of a 60 degree vertical view, so the point lands at 240 + 240 = 480.
    EXPECT_NEAR(top.y, 480, 1e-2f);
    // Behind the camera: negative z.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0);
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 480.0f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        Vector3 position, euler, world;
    } cases[] = {
        {{0, 0, -10}, {0, 0, 0}, {2, -1, 5}},
        {{-112.2f, -2.2f, -42.4f}, {36.139f, 0, 0}, {-100, -20, 10}},
        {{5, 3, 5}, {10, 225, 0}, {0, 0, 0}},
        {{0, 50, 0}, {90, 0, 0}, {3, 0, 4}},
    };
    // The poses include a camera looking straight down and one turned by 225 degrees, so a mistake
    // in the order of rotations shows up.
    for (const auto& c : cases) {
        Camera* cam = MakeCamera(c.position, c.euler);
        Vector3 screen = cam->WorldToScreenPoint(c.world);
        // The way back needs a point in front of the camera, with its distance in z.
        ASSERT_GT(screen.z, 0);
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 2e-3f);
        Vector3 vp = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(vp), c.world, 2e-3f);
        // A ray through the point's screen position passes through the point.
        Ray ray = cam->ScreenPointToRay(screen);
        // The ray starts on the near plane, not at the camera, so the direction is measured from
        // its origin.
        Vector3 toPoint = c.world - ray.origin;
        ExpectNear(glm::normalize(toPoint), ray.direction, 1e-3f);
    }
}

TEST_F(CameraTest, RayThroughCentreStartsOnNearPlaneAlongForward) {
    Camera* cam = MakeCamera({1, 2, 3}, {20, 45, 0});
    // A near plane of 0.5 puts the ray's start half a unit along forward from (1, 2, 3).
    cam->nearClipPlane = 0.5f;
    Ray ray = cam->ScreenPointToRay({320, 240, 0});
    Vector3 fwd = cam->transform().forward();
    ExpectNear(ray.direction, fwd, 1e-5f);
    ExpectNear(ray.origin, Vector3(1, 2, 3) + fwd * 0.5f, 1e-4f);
    // A corner ray leans right and up in the camera's own axes.
    Ray corner = cam->ScreenPointToRay({640, 480, 0});
    EXPECT_GT(glm::dot(corner.direction, cam->transform().right()), 0.1f);
    EXPECT_GT(glm::dot(corner.direction, cam->transform().up()), 0.1f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    // With no camera in the world there is no main one, and callers get null.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->set_enabled(false);
    EXPECT_EQ(Camera::main(), first);
    tagged->set_enabled(true);
    // An inactive object rules its camera out just as a disabled component does.
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    DestroyImmediate(&first->gameObject());
    // The tagged camera still exists but is inactive, so it does not serve as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreOrderedByDepth) {
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
    a->depth = 5;
    c->depth = -1;
    // Lowest depth first: -1, then b's default, then 5, whatever the order of creation.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{c, b, a}));
}

TEST_F(CameraTest, HeadlessScreenSizeDrivesProjection) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // Changed after the camera was made: the projection follows the current screen size, so the
    // centre moves to (500, 250).
    Screen::SetResolution(1000, 500, false);
    EXPECT_EQ(cam->pixelWidth(), 1000);
    EXPECT_EQ(cam->pixelHeight(), 500);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {500, 250, 10}, 1e-3f);
}

} // namespace
