#include <array>
#include <string>
#include <vector>

#include "engine/widgets/RectTransform.h"
#include "tests/game/flow/FlowFixture.h"
#include "ui/FormationButtonsVisuals.h"

namespace pinfolk::test {
namespace {

struct ScreenRect {
    float left, bottom, right, top;
};

struct WindowShape {
    int width, height;
};

class BattleScreenLayoutTest : public FlowFixture, public ::testing::WithParamInterface<WindowShape> {
  public:
    BattleScreenLayoutTest() {
        width_ = GetParam().width;
        height_ = GetParam().height;
    }

  protected:
    static ScreenRect RectOf(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name << " is not shown";
        if (!go) return {};
        engine::RectTransform* rt = engine::EventSystem::current()->RectOf(&go->transform());
        engine::Vector2 c[4];
        EXPECT_TRUE(rt && rt->GetScreenCorners(c)) << name;
        if (!rt) return {};
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                std::max(c[0].y, c[2].y)};
    }

    // Every pair of the named elements apart, and each inside the window.
    void ExpectApart(const std::vector<const char*>& names) const {
        std::vector<ScreenRect> rects;
        for (const char* name : names) {
            rects.push_back(RectOf(name));
            const ScreenRect& r = rects.back();
            EXPECT_GE(r.left, 0.0f) << name;
            EXPECT_GE(r.bottom, 0.0f) << name;
            EXPECT_LE(r.right, static_cast<float>(width_)) << name;
            EXPECT_LE(r.top, static_cast<float>(height_)) << name;
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const ScreenRect &a = rects[i], &b = rects[j];
                const bool overlap =
                    a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
                EXPECT_FALSE(overlap) << names[i] << " overlaps " << names[j];
            }
    }
};

// What a player sees while placing (the gold warning included) and in the battle: no panel, button or bar
// lies over another.
TEST_P(BattleScreenLayoutTest, NothingOverlapsWhilePlacingAndFighting) {
    StartPlacement();
    // The start gold buys eight soldiers; the ninth tap shows the warning.
    PlaceUnits(1, 9);
    ASSERT_TRUE(Active("gold warning"));
    ExpectApart({"Gold box", "Player castle strength back", "Enemy castle strength back",
                 "Amount of units label", "Show/hide units", "Show/hide minimap", "Mission button",
                 "Surrender button", "Unit actions", "gold warning", "Clear button", "Play button",
                 "Character panel"});

    Tap("Play button");
    Seconds(0.5f);
    Tap("Show/hide minimap");
    ExpectApart({"Pause button", "Player castle strength back", "Enemy castle strength back",
                 "Amount of units label", "Minimap", "Show/hide units", "Mission button", "Surrender button",
                 "Unit actions"});
}

// The whole placement grid and the front of the player's castle are in the camera's view at the start, in a
// tall window as in a wide one.
TEST_P(BattleScreenLayoutTest, WholeGridInView) {
    StartPlacement();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(FormationButtonsVisuals::Instance, nullptr);
    const auto& cells = FormationButtonsVisuals::Instance->Buttons;
    ASSERT_EQ(cells.size(), 48u);
    for (const auto& cell : cells) {
        ASSERT_TRUE(cell);
        const engine::Vector3 v = camera->WorldToViewportPoint(cell->transform().position());
        EXPECT_GT(v.z, 0.0f);
        EXPECT_GT(v.x, 0.0f) << cell->name();
        EXPECT_LT(v.x, 1.0f) << cell->name();
        EXPECT_GT(v.y, 0.0f) << cell->name();
        EXPECT_LT(v.y, 1.0f) << cell->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BattleScreenLayoutTest,
                         ::testing::Values(WindowShape{800, 600}, WindowShape{1280, 720},
                                           WindowShape{2560, 1080}, WindowShape{720, 1280},
                                           WindowShape{1024, 1024}),
                         [](const ::testing::TestParamInfo<WindowShape>& shape) {
                             return std::to_string(shape.param.width) + "x" +
                                    std::to_string(shape.param.height);
                         });

TEST(CameraAspectFieldOfViewTest, WidenedOnlyBelowFourToThree) {
    EXPECT_FLOAT_EQ(CameraAspect::FieldOfViewFor(60.0f, 1280, 720), 60.0f);
    EXPECT_FLOAT_EQ(CameraAspect::FieldOfViewFor(60.0f, 800, 600), 60.0f);
    EXPECT_FLOAT_EQ(CameraAspect::FieldOfViewFor(60.0f, 0, 0), 60.0f);
    // At 1:1 the width seen at 4:3 takes a wider vertical angle; the horizontal half-angle stays the same.
    const float square = CameraAspect::FieldOfViewFor(60.0f, 1000, 1000);
    EXPECT_GT(square, 60.0f);
    EXPECT_NEAR(std::tan(glm::radians(square) * 0.5f), std::tan(glm::radians(30.0f)) * 4.0f / 3.0f, 1e-5f);
}

} // namespace
} // namespace pinfolk::test
