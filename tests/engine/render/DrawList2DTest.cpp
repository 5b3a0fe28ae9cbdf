/*
 * Checks the vertices and batches that the 2D draw list builds from rectangles, images, world
 * canvases and billboards, along with its painters and the texture store. Each quad becomes six
 * vertices, and neighbouring quads with the same texture share a batch. The list is a single
 * shared object, cleared before and after each test; painters and textures are not part of that
 * clearing, so the tests remove those themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList2D.h"

using namespace engine;

namespace {

class DrawList2DTest : public ::testing::Test {
  protected:
    void SetUp() override { DrawList2D::Get().Clear(); }
    void TearDown() override { DrawList2D::Get().Clear(); }
    DrawList2D& list = DrawList2D::Get();
};

TEST_F(DrawList2DTest, QuadsBatchByTextureInSubmissionOrder) {
    TextureHandle a = TextureStore::Create(2, 2, TextureFormat::RGBA8);
    list.AddRect({0, 0, 10, 10}, Color::Red());
    list.AddRect({10, 0, 10, 10}, Color::Green());
    list.AddImage({0, 0, 5, 5}, a, {0, 0, 1, 1}, Color::White());
    list.AddRect({0, 0, 1, 1}, Color::White());
    // Red and green merge into one batch of 12 vertices. The image breaks it, and the last
    // rectangle starts a third at 12 + 6 = 18. It does not join the first batch, as that would
    // draw it under the image.
    ASSERT_EQ(list.screenBatches().size(), 3u);
    EXPECT_EQ(list.screenBatches()[0].vertexCount, 12u);
    // Plain rectangles use the store's white texture, so they batch like images.
    EXPECT_EQ(list.screenBatches()[0].texture, TextureStore::White());
    EXPECT_EQ(list.screenBatches()[1].texture, a);
    EXPECT_EQ(list.screenBatches()[2].firstVertex, 18u);
    EXPECT_EQ(list.screenQuadCount(), 4u);
    TextureStore::Destroy(a);
}

TEST_F(DrawList2DTest, ClipRectanglesNestAndFullyClippedQuadsAreDropped) {
    list.PushClipRect({0, 0, 100, 100});
    list.PushClipRect({50, 50, 100, 100});
    list.AddRect({60, 60, 10, 10}, Color::White());
    Vector4 clip = list.screenVertices().back().clip;
    // The clip is stored as least and greatest corner, not as a size: 0 to 100 and 50 to 150
    // overlap in 50 to 100.
    EXPECT_EQ(clip, Vector4(50, 50, 100, 100));
    list.PushClipRect({200, 200, 10, 10}); // no overlap with the current clip
    list.AddRect({0, 0, 500, 500}, Color::White());
    // Only the first rectangle was kept; the one under the empty clip added no vertices.
    EXPECT_EQ(list.screenQuadCount(), 1u);
    // Each push needs its pop, even one that left nothing visible.
    list.PopClipRect();
    list.PopClipRect();
    list.PopClipRect();
    list.AddRect({0, 0, 500, 500}, Color::White());
    // Without a clip the bounds are so wide that they cut nothing.
    EXPECT_LT(list.screenVertices().back().clip.x, -1e20f);
}

TEST_F(DrawList2DTest, RotationTurnsCornersAboutThePivot) {
    Quad2D q;
    q.rect = {0, 0, 10, 20};
    // Degrees, not radians.
    q.rotation = 90;
    q.pivot = {0, 0};
    list.AddQuad(q);
    // Corner (10, 0) turns to (0, 10); corner (0, 20) to (-20, 0).
    const auto& v = list.screenVertices();
    // Vertex 1 is the corner (10, 0) and vertex 5 the corner (0, 20).
    EXPECT_NEAR(v[1].position.x, 0, 1e-4f);
    EXPECT_NEAR(v[1].position.y, 10, 1e-4f);
    EXPECT_NEAR(v[5].position.x, -20, 1e-4f);
    EXPECT_NEAR(v[5].position.y, 0, 1e-4f);
}

TEST_F(DrawList2DTest, WorldCanvasPlacesQuadsAndBillboardsKeepTheirCentre) {
    // Scales first, then moves: canvas corner (100, 100) becomes (1, 1, 0) and lands at (6, 1, 2).
    Matrix4 place =
        glm::translate(Matrix4(1.0f), Vector3(5, 0, 2)) * glm::scale(Matrix4(1.0f), Vector3(0.01f));
    list.BeginWorldCanvas(place);
    list.PushWorldClipRect({0, 0, 50, 50});
    Quad2D q;
    q.rect = {0, 0, 100, 100};
    list.AddWorldQuad(q);
    list.EndWorldCanvas();
    const auto& v = list.worldVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[2].position.x, 6, 1e-5f);
    EXPECT_NEAR(v[2].position.y, 1, 1e-5f);
    EXPECT_NEAR(v[2].position.z, 2, 1e-5f);
    EXPECT_EQ(v[2].local, Vector2(100, 100)); // clipping works in canvas units
    EXPECT_EQ(v[2].clip, Vector4(0, 0, 50, 50));

    Billboard b;
    b.position = {1, 2, 3};
    b.size = {2, 1};
    b.pivot = {0, 0.5f};
    list.AddBillboard(b);
    // The canvas quad took vertices 0 to 5. A billboard's vertices keep its centre as position and
    // carry their offset apart, in corner.
    EXPECT_EQ(list.worldVertices()[6].position, Vector3(1, 2, 3));
    // The offset is (corner - pivot) * size: (0 - 0) * 2 = 0 and (0 - 0.5) * 1 = -0.5. The
    // opposite corner gives (2, 0.5).
    EXPECT_EQ(list.worldVertices()[6].corner, Vector2(0, -0.5f));
    EXPECT_EQ(list.worldVertices()[8].corner, Vector2(2, 0.5f));
}

TEST_F(DrawList2DTest, PaintersRunInOrderAndCanBeRemoved) {
    std::vector<int> calls;
    uint32_t a = DrawList2D::AddPainter([&] { calls.push_back(1); });
    uint32_t b = DrawList2D::AddPainter([&] { calls.push_back(2); });
    DrawList2D::RunPainters();
    DrawList2D::RemovePainter(a);
    DrawList2D::RunPainters();
    // Painters are registered globally and this one refers to the local calls, so it must go
    // before the test ends.
    DrawList2D::RemovePainter(b);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

// A painter that removes itself and the one after it and adds a new one, while the painters run: the
// removed ones run no more (the one after it not even this frame), the new one from the next frame.
TEST_F(DrawList2DTest, PaintersAddedOrRemovedByAPainterTakeEffectSafely) {
    std::vector<int> calls;
    // Captured by reference, because the ids are known only once AddPainter has returned.
    uint32_t self = 0, next = 0, added = 0;
    self = DrawList2D::AddPainter([&] {
        calls.push_back(1);
        DrawList2D::RemovePainter(self);
        DrawList2D::RemovePainter(next);
        added = DrawList2D::AddPainter([&] { calls.push_back(3); });
    });
    next = DrawList2D::AddPainter([&] { calls.push_back(2); });
    DrawList2D::RunPainters();
    DrawList2D::RunPainters();
    DrawList2D::RemovePainter(added);
    DrawList2D::RunPainters();
    // The first run gives 1, the second 3, and the third nothing, as the added painter is gone by
    // then.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(DrawList2DTest, TextureStoreUpdatesSubRectanglesAndRefusesBadInput) {
    TextureHandle t = TextureStore::Create(4, 2, TextureFormat::A8);
    ASSERT_TRUE(t);
    const uint8_t patch[2] = {7, 9};
    EXPECT_TRUE(TextureStore::Update(t, 2, 1, 2, 1, patch));
    const auto& px = *TextureStore::Pixels(t);
    // One byte per pixel in rows of four: column 2 of row 1 is at 1 * 4 + 2 = 6.
    EXPECT_EQ(px[1 * 4 + 2], 7);
    EXPECT_EQ(px[1 * 4 + 3], 9);
    EXPECT_EQ(px[0], 0);
    // Columns 3 and 4 are asked for, but the last one is 3.
    EXPECT_FALSE(TextureStore::Update(t, 3, 1, 2, 1, patch)); // runs past the right edge
    TextureStore::Destroy(t);
    EXPECT_FALSE(TextureStore::IsValid(t));
    // A destroyed handle is refused, and its width reads as 0.
    EXPECT_FALSE(TextureStore::Update(t, 0, 0, 1, 1, patch));
    EXPECT_EQ(TextureStore::Width(t), 0);

    LogCapture log;
    EXPECT_FALSE(TextureStore::Create(0, 5, TextureFormat::RGBA8));
    EXPECT_FALSE(TextureStore::Create(9000, 5, TextureFormat::RGBA8));
    // Each refused size, zero or too large, logs one line.
    EXPECT_EQ(log.Lines().size(), 2u);
}

} // namespace
