/*
 * Exercises immediate-mode widgets drawn from a behaviour's OnGUI callback. The panel issues a
 * button and a label on each call and counts both its calls and the clicks the button reports. One
 * test drives it with presses and releases fed through the fixture, the other paints once and
 * inspects the vertex list. GUI rectangles count y downwards from the top edge, while the
 * fixture's pointer positions and the drawn vertices count it upwards from the bottom.
 */
#include "WidgetsFixture.h"

#include "engine/widgets/GUI.h"

namespace engine::widgets_test {
namespace {

class GuiTest : public WidgetsTest {};

class Panel final : public Behaviour, public IOnGUI {
  public:
    int clicks = 0, calls = 0;
    void OnGUI() override {
        ++calls;
        if (GUI::Button({20, 20, 100, 60}, "Idle")) ++clicks; // top-left origin
        GUI::Label({20, 100, 200, 30}, "clips");
    }
};

TEST_F(GuiTest, ButtonIsClickedOnReleaseInsideAfterAPressInside) {
    Panel* panel = GameObject::Create("Preview")->AddComponent<Panel>();
    // In bottom-left pixels the button spans x 20..120, y 640..700.
    Press({50, 650});
    EXPECT_EQ(panel->clicks, 0);
    Release({60, 660});
    EXPECT_EQ(panel->clicks, 1);
    // A frame without new input must not report the same click again.
    Frame();
    EXPECT_EQ(panel->clicks, 1);
    Press({50, 650});
    Release({500, 300}); // released outside
    Press({500, 300});
    Release({50, 650}); // pressed outside
    EXPECT_EQ(panel->clicks, 1);

    // From here the counter shows that OnGUI runs once per frame, and not at all while the
    // behaviour is disabled.
    int before = panel->calls;
    panel->set_enabled(false);
    Frame();
    EXPECT_EQ(panel->calls, before);
    panel->set_enabled(true);
    Frame();
    EXPECT_EQ(panel->calls, before + 1);
}

TEST_F(GuiTest, OnGuiDrawsOverTheCanvases) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Backdrop", canvas->transform(), {0, 0}, {1280, 720});
    GameObject::Create("Preview")->AddComponent<Panel>();
    DrawList2D::Get().Clear();
    EventSystem::current()->Paint();
    const auto& v = DrawList2D::Get().screenVertices();
    ASSERT_GE(v.size(), 12u);
    // First the canvas's full-screen image, then the button's background at its top-left rectangle.
    EXPECT_NEAR(v[0].position.x, 0.0f, 0.01f);
    float minX = 1e9f, minY = 1e9f;
    // Each quad takes six vertices, so 0 to 5 are the backdrop and 6 to 11 the button. With a
    // height of 720, the button's lower edge is 720 - (20 + 60) = 640.
    for (size_t i = 6; i < 12; ++i) {
        minX = std::min(minX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
    }
    EXPECT_NEAR(minX, 20.0f, 0.01f);
    EXPECT_NEAR(minY, 640.0f, 0.01f);
    DrawList2D::Get().Clear();
}

} // namespace
} // namespace engine::widgets_test
