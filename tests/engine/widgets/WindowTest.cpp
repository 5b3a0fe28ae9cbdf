#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

// Draws the interface in a real window (under Xvfb in the test script) and looks at the pixels.
namespace engine {
namespace {

constexpr int kWidth = 320, kHeight = 240;

class WindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ShutdownRender(); // other suites of this program run headless
        RenderOptions o;
        o.width = kWidth;
        o.height = kHeight;
        InstallRender(o);
    }
    static void TearDownTestSuite() { ShutdownRender(); }

    void SetUp() override {
        if (RenderSystem::Get()->renderer().headless()) GTEST_SKIP() << "no display for a window";
        World::Reset();
        InstallWidgets();
        Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override { World::Reset(); }

    void Draw() {
        World::Get().Frame(1.0f / 60.0f);
        ASSERT_TRUE(RenderSystem::Get()->renderer().ReadPixels(pixels, width, height));
    }
    // Red, green, blue at a pixel from the bottom-left.
    std::vector<int> At(int x, int y) const {
        const uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(WindowTest, ImagesAndGlyphsLandWhereTheLayoutPutsThem) {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", &root->transform());
    panel->AddComponent<Image>()->set_color(Color::Red());
    EnsureRectTransform(*panel).Set({0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 50});
    // An L: its bitmap has ink in the lower right and none in the upper right, so a flipped atlas shows.
    GameObject* label = GameObject::Create("Label", &root->transform());
    Text* text = label->AddComponent<Text>();
    text->set_text("L");
    text->set_fontSize(80);
    text->set_color(Color::White());
    text->set_alignment(TextAnchor::MiddleCenter);
    EnsureRectTransform(*label).Set({0, 0}, {0, 0}, {0, 0}, {180, 60}, {120, 120});
    Draw();
    ASSERT_EQ(width, kWidth);

    EXPECT_EQ(At(70, 45), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(At(130, 45), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(At(70, 80), (std::vector<int>{0, 0, 0}));

    const TextLayoutResult& layout = text->Layout();
    ASSERT_EQ(layout.glyphs.size(), 1u);
    Rect g = layout.glyphs[0].rect;
    int x = static_cast<int>(180 + g.xMin() + g.width * 0.85f);
    int upper = static_cast<int>(60 + g.yMin() + g.height * 0.85f);
    int lower = static_cast<int>(60 + g.yMin() + g.height * 0.05f);
    EXPECT_GT(At(x, lower)[0], 200) << "the foot of the L";
    EXPECT_LT(At(x, upper)[0], 50);
}

} // namespace
} // namespace engine
