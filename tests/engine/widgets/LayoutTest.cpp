/*
 * Checks how anchors, pivots, offsets and the canvas scale turn into screen rectangles. The tests
 * build small hierarchies under a canvas, run the layout through a forced canvas update or a whole
 * frame, and compare the resulting corners with values worked out by hand. They also cover the
 * opposite direction, where moving a transform changes the anchored position, and the replacement
 * of one RectTransform by another on the same object. Expected positions are bottom-left screen
 * pixels, so canvas units have to be multiplied by the scale factor first.
 */
#include "WidgetsFixture.h"

#include "engine/widgets/CanvasGroup.h"

namespace engine::widgets_test {
namespace {

class LayoutTest : public WidgetsTest {};

bool Near(Vector2 a, Vector2 b, float eps = 0.01f) {
    return glm::length(a - b) <= eps;
}

// Screen-space lower-left and upper-right corners of an element.
std::pair<Vector2, Vector2> ScreenBox(const RectTransform& rt) {
    // Corner 0 is taken as the lower left and corner 2 as the upper right. The check is a
    // non-fatal EXPECT because gtest's ASSERT macros return without a value, which does not
    // compile in a function returning a pair.
    Vector2 c[4];
    EXPECT_TRUE(rt.GetScreenCorners(c));
    return {c[0], c[2]};
}

TEST_F(LayoutTest, AnchorsAndPivotsFollowTheScreenThroughTheScaler) {
    Canvas* canvas = MakeCanvas();
    CanvasScaler* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;

    GameObject* pinned = GameObject::Create("Pinned", &canvas->transform());
    // Top-right corner, pivot at its own top-right, 20 units in from both edges, 200 x 100.
    EnsureRectTransform(*pinned).Set({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    GameObject* stretched = GameObject::Create("Stretched", &canvas->transform());
    // The lower half of the screen less 10 units on every side.
    EnsureRectTransform(*stretched).Set({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    GameObject* child = GameObject::Create("Child", &pinned->transform());
    // Centred in its parent, half its size.
    EnsureRectTransform(*child).Set({0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    struct Case {
        int w, h;
        float scale; // expected screen pixels per canvas unit
    };
    const Case cases[] = {
        {1280, 720, 1.0f},
        {2560, 1440, 2.0f},
        {640, 360, 0.5f},
        {2560, 720, std::sqrt(2.0f)}, // twice as wide: half way between 2 and 1 in log space
        {1280, 1440, std::sqrt(2.0f)},
    };
    // The elements are built once and laid out again for each resolution, so a case also shows
    // that nothing stale survives from the previous size.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetResolution(c.w, c.h, false);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);

        // At 2560x1440 the scale is 2, so the upper-right corner is (2520, 1400) and the
        // lower-left one (2120, 1200). The 200 x 100 units cover 400 x 200 pixels.
        auto [pLow, pHigh] = ScreenBox(*pinned->GetComponent<RectTransform>());
        EXPECT_TRUE(Near(pHigh, {W - 20 * s, H - 20 * s}));
        EXPECT_TRUE(Near(pLow, {W - 220 * s, H - 120 * s}));

        // With stretched anchors the size is added to the anchored area, so -20 shrinks it by 20
        // units. The centred pivot splits that into 10 on each side.
        auto [sLow, sHigh] = ScreenBox(*stretched->GetComponent<RectTransform>());
        EXPECT_TRUE(Near(sLow, {10 * s, 10 * s}));
        EXPECT_TRUE(Near(sHigh, {W - 10 * s, H * 0.5f - 10 * s}));

        // The anchors lie at a quarter and three quarters of the 200 x 100 parent. Horizontally
        // that is 50 units in from the parent's left edge, W - 220 + 50 = W - 170, and 50 in from
        // its right. Vertically it is 25 from both edges.
        auto [cLow, cHigh] = ScreenBox(*child->GetComponent<RectTransform>());
        EXPECT_TRUE(Near(cLow, {W - 170 * s, H - 95 * s}));
        EXPECT_TRUE(Near(cHigh, {W - 70 * s, H - 45 * s}));
        // rect() is in canvas units, so the width stays 100 whatever the scale.
        EXPECT_NEAR(child->GetComponent<RectTransform>()->rect().width, 100.0f, 1e-3f);
    }
}

TEST_F(LayoutTest, ConstantPixelSizeAndRectRelativeToPivot) {
    Canvas* canvas = MakeCanvas();
    canvas->gameObject().AddComponent<CanvasScaler>()->scaleFactor = 2.0f;
    GameObject* go = GameObject::Create("Box", &canvas->transform());
    RectTransform& rt = EnsureRectTransform(*go);
    rt.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {10, 0}, {40, 20});
    Canvas::ForceUpdateCanvases();
    // The rectangle is measured from the pivot: 0.25 of 40 lies to its left and 0.75 of 20 below
    // it, which gives a lower-left corner of (-10, -15).
    EXPECT_EQ(rt.rect(), Rect(-10, -15, 40, 20));
    auto [low, high] = ScreenBox(rt);
    // The pivot sits 10 units right of the screen centre, at pixel (660, 360) with scale 2. From
    // there the box reaches 20 pixels left, 30 down, 60 right and 10 up.
    EXPECT_TRUE(Near(low, {640 + 2 * (10 - 10), 360 - 30}));
    EXPECT_TRUE(Near(high, {640 + 2 * 40, 360 + 10}));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("Marker", &canvas->transform());
    // Place anchors to the lower-left corner and there is no scaler, so anchored units equal
    // screen pixels here and the move of (30, -10) can be compared directly.
    RectTransform& rt = Place(go, {100, 100}, {50, 50});
    Frame();
    Vector3 before = go->transform().position();
    go->transform().set_position(before + Vector3(30, -10, 0));
    Frame();
    EXPECT_TRUE(Near(rt.anchoredPosition(), {130, 90}));
    EXPECT_TRUE(Near(Vector2(go->transform().position()), Vector2(before) + Vector2(30, -10)));
    // A later change of the parent still lays the moved element out from its new anchored position.
    Screen::SetResolution(1000, 500, false);
    // The corner stays at (130, 90) because the anchor is the parent's lower-left corner, which
    // does not shift when the screen changes size.
    Frame();
    EXPECT_TRUE(Near(ScreenBox(rt).first, {130, 90}));
}

TEST_F(LayoutTest, ARectTransformAddedByHandAfterAGraphicTakesItsPlace) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("Badge", &canvas->transform());
    Image* img = go->AddComponent<Image>(); // adds a RectTransform of its own
    img->rectTransform().set_sizeDelta({30, 30});
    RectTransform* mine = go->AddComponent<RectTransform>();
    EXPECT_EQ(mine->sizeDelta(), Vector2(30, 30)) << "the settings so far carry over";
    mine->Set({0, 0}, {0, 0}, {0, 0}, {200, 100}, {80, 40});
    // The image must refer to the new component, not the one it created itself; otherwise drawing
    // and hit testing would use the old rectangle.
    EXPECT_EQ(&img->rectTransform(), mine);
    int clicks = 0;
    go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The new rectangle covers x 200 to 280 and y 100 to 140, so this point lies inside it.
    Click({220, 110});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(go->GetComponents<RectTransform>().size(), 1u);
}

TEST_F(LayoutTest, OffsetsSetTheEdgesOfAStretchedElement) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("Panel", &canvas->transform());
    RectTransform& rt = EnsureRectTransform(*go);
    rt.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Each setter has to leave the opposite edges alone. The minimum offset is measured from the
    // lower-left anchor and the maximum from the upper-right one: 1280 - 30 = 1250 and 720 - 40 =
    // 680.
    rt.set_offsetMin({10, 20});
    rt.set_offsetMax({-30, -40});
    Canvas::ForceUpdateCanvases();
    auto [low, high] = ScreenBox(rt);
    EXPECT_TRUE(Near(low, {10, 20}));
    EXPECT_TRUE(Near(high, {1250, 680}));
}

} // namespace
} // namespace engine::widgets_test
