/*
 * Tests a canvas that stands in the 3D scene instead of covering the screen. Two buttons are
 * clicked at screen points obtained by projecting their world positions through the camera, so hit
 * testing has to reverse that projection. The same scene then checks a miss beside the panel, the
 * reported centre of a button, a moved canvas, and which part of the draw list receives the quads.
 */
#include "WidgetsFixture.h"

#include "engine/render/Camera.h"

namespace engine::widgets_test {
namespace {

class WorldCanvasTest : public WidgetsTest {};

TEST_F(WorldCanvasTest, APanelInTheSceneIsHitThroughTheCamera) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    Camera* cam = camObj->AddComponent<Camera>();
    camObj->transform().set_position({0, 0, -10});

    // A 4 x 2 world-unit panel facing the camera, made of 400 x 200 canvas units at 0.01 each.
    Canvas* canvas = MakeCanvas("Zone");
    canvas->set_renderMode(Canvas::RenderMode::WorldSpace);
    canvas->set_worldCamera(cam);
    canvas->transform().set_localScale({0.01f, 0.01f, 0.01f});
    EnsureRectTransform(canvas->gameObject()).set_sizeDelta({400, 200});
    int left = 0, right = 0;
    // The left and right halves of the panel.
    MakeButton("West", canvas->transform(), {0, 0}, {200, 200}, &left);
    MakeButton("East", canvas->transform(), {200, 0}, {200, 200}, &right);

    // The panel spans x -2 to 2 around the origin, so its halves are centred at -1 and 1.
    Vector3 westCentre = cam->WorldToScreenPoint({-1, 0, 0});
    Vector3 eastCentre = cam->WorldToScreenPoint({1, 0, 0});
    Click({westCentre.x, westCentre.y});
    Click({eastCentre.x, eastCentre.y});
    Click({eastCentre.x, eastCentre.y});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
    // The panel's top edge is at y = 1, so a point at 1.5 misses it.
    Vector3 above = cam->WorldToScreenPoint({0, 1.5f, 0});
    Move({above.x, above.y});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());

    std::optional<Vector2> c = UiScreenCentre("East");
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x, eastCentre.x, 0.5f);
    // UiScreenCentre counts y from the top, the camera from the bottom, hence the flip by the
    // screen height.
    EXPECT_NEAR(c->y, 720 - eastCentre.y, 0.5f);

    // Moved aside, the panel is no longer under those points.
    canvas->transform().set_position({100, 0, 0});
    Click({westCentre.x, westCentre.y});
    EXPECT_EQ(left, 1);

    DrawList2D::Get().Clear();
    EventSystem::current()->Paint();
    // One quad per button goes to the world list, even with the panel moved aside, and nothing to
    // the screen list.
    EXPECT_EQ(DrawList2D::Get().worldQuadCount(), 2u);
    EXPECT_EQ(DrawList2D::Get().screenQuadCount(), 0u);
    DrawList2D::Get().Clear();
}

} // namespace
} // namespace engine::widgets_test
