/*
 * Checks the geometry and colours that images and text put into the 2D draw list. Most of the work
 * follows one pattern: build elements under a canvas, clear the list, call Paint directly, then
 * read back quad counts, bounds and vertex colours. The list has to be cleared before painting
 * because the checks use absolute indices and totals. Radial fills are also tested without
 * painting, by summing the area of the triangles they generate.
 */
#include "WidgetsFixture.h"

#include <cmath>

#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Text.h"

namespace engine::widgets_test {
namespace {

class PaintTest : public WidgetsTest {};

// The screen rectangle covered by vertices [first, first + 6).
Rect QuadBounds(size_t first) {
    const auto& v = DrawList2D::Get().screenVertices();
    // The bounds start inverted, so the first vertex replaces all four values.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = first; i < first + 6; ++i) {
        x0 = std::min(x0, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        x1 = std::max(x1, v[i].position.x);
        y1 = std::max(y1, v[i].position.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Sums half the absolute cross product of two edges per triangle. Winding does not matter, but
// overlapping triangles would count twice, so a matching total also argues against overlap.
float Area(const std::vector<Image::FillTriangle>& tris) {
    float a = 0;
    for (const auto& t : tris) {
        Vector2 e1 = t.p[1] - t.p[0], e2 = t.p[2] - t.p[0];
        a += std::fabs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return a;
}

TEST_F(PaintTest, ImagesDrawInTheirRectanglesWithGroupAlpha) {
    Canvas* canvas = MakeCanvas();
    canvas->gameObject().AddComponent<CanvasScaler>()->scaleFactor = 2.0f;
    GameObject* group = GameObject::Create("Group", &canvas->transform());
    Place(group, {0, 0}, {640, 360});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = GameObject::Create("Inner", &group->transform());
    Place(inner, {0, 0}, {640, 360});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = MakeImage("Bar", inner->transform(), {10, 20}, {100, 10});
    img->set_color({1, 0, 0, 0.8f});
    img->set_type(Image::Type::Filled);
    // A quarter of 100 units filled from the right leaves 25 units starting at 10 + 75 = 85. With
    // the scale of 2 that is x 170 and width 50 in pixels.
    img->set_fillAmount(0.25f);
    img->set_fillOrigin(1); // from the right
    Image* hidden = MakeImage("Hidden", group->transform(), {0, 0}, {10, 10});
    // Zero alpha should leave this image out of the list altogether, which keeps the quad count at
    // one and makes quad 0 the bar.
    hidden->set_color(Color::Clear());

    DrawList2D::Get().Clear();
    EventSystem::current()->Paint();
    ASSERT_EQ(DrawList2D::Get().screenQuadCount(), 1u) << "a clear image draws nothing";
    Rect r = QuadBounds(0);
    EXPECT_NEAR(r.x, 2 * (10 + 75), 0.01f);
    EXPECT_NEAR(r.width, 2 * 25, 0.01f);
    EXPECT_NEAR(r.y, 40, 0.01f);
    EXPECT_NEAR(r.height, 20, 0.01f);
    // The image's own 0.8 passes through both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(DrawList2D::Get().screenVertices()[0].color.w, 0.8f * 0.5f * 0.5f,
                1e-4f); // nested groups multiply
    DrawList2D::Get().Clear();
}

TEST_F(PaintTest, RadialFillCoversItsShareOfTheRectangle) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Cooldown", canvas->transform(), {100, 100}, {80, 40});
    img->set_type(Image::Type::Filled);
    img->set_fillMethod(Image::FillMethod::Radial360);
    std::vector<Image::FillTriangle> tris;
    for (float f : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f}) {
        for (int origin = 0; origin < 4; ++origin) {
            img->set_fillAmount(f);
            img->set_fillOrigin(origin);
            // The same vector is passed each time, so the call must replace its contents; appended
            // triangles would make the area grow from case to case.
            img->FillGeometry(tris);
            // At whole eighths of a turn the swept share of a square (and of a stretched one) is the fill.
            EXPECT_NEAR(Area(tris), 80 * 40 * f, 80 * 40 * 0.001f) << f << " origin " << origin;
        }
    }
    img->set_fillAmount(0.25f);
    img->set_fillOrigin(2); // from the top, clockwise: the upper right quarter of the turn
    img->FillGeometry(tris);
    for (const auto& t : tris)
        for (const Vector2& p : t.p)
            EXPECT_GE(p.x, -1e-3f);
    DrawList2D::Get().Clear();
    EventSystem::current()->Paint();
    // The quarter fill needs at least five quads, unlike a plain image, which needs one.
    EXPECT_GT(DrawList2D::Get().screenQuadCount(), 4u);
    DrawList2D::Get().Clear();
}

TEST_F(PaintTest, TextDrawsItsGlyphsInsideItsRectangle) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("Gold", &canvas->transform());
    Text* text = go->AddComponent<Text>();
    Place(go, {100, 100}, {200, 50});
    text->set_text("<color=yellow>1</color>23");
    text->set_fontSize(20);
    DrawList2D::Get().Clear();
    EventSystem::current()->Paint();
    // One quad per visible character: the colour tags are consumed and add none.
    ASSERT_EQ(DrawList2D::Get().screenQuadCount(), 3u);
    for (size_t q = 0; q < 3; ++q) {
        Rect r = QuadBounds(q * 6);
        EXPECT_GE(r.x, 100.0f);
        EXPECT_LE(r.xMax(), 300.0f);
        EXPECT_GE(r.y, 100.0f);
        EXPECT_LE(r.yMax(), 150.0f);
    }
    const auto& v = DrawList2D::Get().screenVertices();
    // Vertex 0 belongs to the "1" inside the tag and vertex 6 to the "2" after it, so the colour
    // must end at the closing tag.
    EXPECT_EQ(v[0].color, Vector4(1, 1, 0, 1));
    EXPECT_NE(v[6].color, Vector4(1, 1, 0, 1));
    DrawList2D::Get().Clear();
}

} // namespace
} // namespace engine::widgets_test
