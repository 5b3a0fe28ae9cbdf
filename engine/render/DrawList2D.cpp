/*
 * Collects a frame's 2D quads as triangle vertices, with batches of neighbouring quads that share
 * a texture and blending. Emit builds screen and canvas quads, the latter placed by the matrix
 * from BeginWorldCanvas, while AddBillboard leaves the turning towards the camera to the vertex
 * shader. Clip rectangles do not cut geometry here: they travel in each vertex for the fragment
 * shader to test. Painters live in a separate static registry, which Clear does not touch.
 */
#include "engine/render/DrawList2D.h"

#include <cassert>
#include <cmath>
#include <deque>
#include <utility>

namespace engine {
namespace {

// Bounds far beyond ordinary coordinates, so unclipped quads go through the same shader test as
// clipped ones.
const Vector4 kNoClip{-1e30f, -1e30f, 1e30f, 1e30f};

// A deque, so that a painter added while the painters run leaves the running one where it is; one removed
// meanwhile is only marked (id 0) and erased once they have all run.
struct Painters {
    std::deque<std::pair<uint32_t, std::function<void()>>> list;
    uint32_t nextId = 1;
    bool running = false;
};

Painters& ThePainters() {
    static Painters p;
    return p;
}

Vector4 IntersectClip(const Vector4& a, const Vector4& b) {
    Vector4 r{std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
    // Rectangles that do not meet collapse to zero size instead of a negative one: x ranges 0 to
    // 10 and 20 to 30 give left 20 and right 10, raised to 20. Emit then drops quads under that
    // clip.
    r.z = std::max(r.z, r.x);
    r.w = std::max(r.w, r.y);
    return r;
}

void AppendBatch(std::vector<DrawList2D::Batch>& batches, TextureHandle texture, uint32_t first,
                 bool additive = false) {
    // Only the last batch may grow, which keeps the submission order that blending depends on:
    // textures A, A, B, A give three batches of 12, 6 and 6 vertices.
    if (!batches.empty() && batches.back().texture == texture && batches.back().additive == additive &&
        batches.back().firstVertex + batches.back().vertexCount == first) {
        batches.back().vertexCount += 6;
        return;
    }
    batches.push_back({texture, first, 6, additive});
}

TextureHandle OrWhite(TextureHandle t) {
    // White leaves the vertex colour unchanged when multiplied, so a quad whose texture is none or
    // destroyed is still drawn, in plain colour.
    return TextureStore::IsValid(t) ? t : TextureStore::White();
}

} // namespace

DrawList2D& DrawList2D::Get() {
    static DrawList2D list;
    return list;
}

uint32_t DrawList2D::AddPainter(std::function<void()> painter) {
    auto& p = ThePainters();
    uint32_t id = p.nextId++;
    p.list.emplace_back(id, std::move(painter));
    return id;
}

void DrawList2D::RemovePainter(uint32_t id) {
    auto& p = ThePainters();
    if (id == 0) return;
    if (!p.running) {
        std::erase_if(p.list, [id](const auto& e) { return e.first == id; });
        return;
    }
    // Erasing now would shift the entries under the index loop of RunPainters and could destroy
    // the function being run.
    for (auto& e : p.list)
        if (e.first == id) e.first = 0;
}

void DrawList2D::RunPainters() {
    // A painter may add or remove painters: those added now run from the next frame.
    auto& p = ThePainters();
    // A painter that calls this again gets no second, nested run.
    if (p.running) return;
    p.running = true;
    const size_t count = p.list.size();
    for (size_t i = 0; i < count; ++i)
        if (p.list[i].first != 0) p.list[i].second();
    p.running = false;
    std::erase_if(p.list, [](const auto& e) { return e.first == 0; });
}

void DrawList2D::PushClipRect(const Rect& r) {
    Vector4 c{r.xMin(), r.yMin(), r.xMax(), r.yMax()};
    // Each entry is already cut by those below it, so the top alone is the effective clip and a
    // pop restores the previous one.
    screenClips_.push_back(screenClips_.empty() ? c : IntersectClip(screenClips_.back(), c));
}

void DrawList2D::PopClipRect() {
    assert(!screenClips_.empty() && "PopClipRect without a matching PushClipRect");
    if (!screenClips_.empty()) screenClips_.pop_back();
}

void DrawList2D::AddQuad(const Quad2D& quad) {
    Emit(screenVertices_, screenBatches_, quad, nullptr,
         screenClips_.empty() ? kNoClip : screenClips_.back());
}

void DrawList2D::BeginWorldCanvas(const Matrix4& canvasToWorld) {
    assert(!inWorldCanvas_ && "BeginWorldCanvas while a world canvas is open");
    canvasToWorld_ = canvasToWorld;
    inWorldCanvas_ = true;
    // Clips left from an earlier canvas are in that canvas's units and must not apply to this one.
    worldClips_.clear();
}

void DrawList2D::PushWorldClipRect(const Rect& r) {
    Vector4 c{r.xMin(), r.yMin(), r.xMax(), r.yMax()};
    worldClips_.push_back(worldClips_.empty() ? c : IntersectClip(worldClips_.back(), c));
}

void DrawList2D::PopWorldClipRect() {
    assert(!worldClips_.empty() && "PopWorldClipRect without a matching PushWorldClipRect");
    if (!worldClips_.empty()) worldClips_.pop_back();
}

void DrawList2D::AddWorldQuad(const Quad2D& quad) {
    assert(inWorldCanvas_ && "AddWorldQuad outside BeginWorldCanvas/EndWorldCanvas");
    Emit(worldVertices_, worldBatches_, quad, &canvasToWorld_,
         worldClips_.empty() ? kNoClip : worldClips_.back());
}

void DrawList2D::EndWorldCanvas() {
    assert(inWorldCanvas_ && "EndWorldCanvas without BeginWorldCanvas");
    inWorldCanvas_ = false;
    worldClips_.clear();
}

void DrawList2D::AddBillboard(const Billboard& b) {
    auto first = static_cast<uint32_t>(worldVertices_.size());
    const float u0 = b.uv.xMin(), v0 = b.uv.yMin(), u1 = b.uv.xMax(), v1 = b.uv.yMax();
    const Vector4 color{b.color.r, b.color.g, b.color.b, b.color.a};
    auto corner = [&](float fx, float fy, float u, float v) {
        Vertex vx;
        vx.position = b.position;
        // All four corners share one position and differ in this offset. With size (2, 1), a
        // centred pivot and no offset, the bottom-right corner is (1, -0.5).
        vx.corner = {b.offset.x + (fx - b.pivot.x) * b.size.x, b.offset.y + (fy - b.pivot.y) * b.size.y};
        vx.uv = {u, v};
        vx.color = color;
        vx.clip = kNoClip;
        vx.local = vx.corner;
        return vx;
    };
    Vertex q0 = corner(0, 0, u0, v0), q1 = corner(1, 0, u1, v0), q2 = corner(1, 1, u1, v1),
           q3 = corner(0, 1, u0, v1);
    // Two triangles on the diagonal q0 to q2, with no index buffer; the six vertices match the
    // count AppendBatch adds.
    worldVertices_.insert(worldVertices_.end(), {q0, q1, q2, q0, q2, q3});
    AppendBatch(worldBatches_, OrWhite(b.texture), first, b.additive);
}

void DrawList2D::Emit(std::vector<Vertex>& vertices, std::vector<Batch>& batches, const Quad2D& quad,
                      const Matrix4* place, const Vector4& clip) {
    if (quad.rect.width == 0 || quad.rect.height == 0) return;
    if (clip.z <= clip.x || clip.w <= clip.y) return; // clipped away entirely
    // Taken before the insert: AppendBatch compares it with the end of the last batch to see
    // whether the quad follows on.
    auto first = static_cast<uint32_t>(vertices.size());
    const Rect& r = quad.rect;
    Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    if (quad.rotation != 0) {
        Vector2 pivot{r.x + quad.pivot.x * r.width, r.y + quad.pivot.y * r.height};
        float a = quad.rotation * math::kDeg2Rad, c = std::cos(a), s = std::sin(a);
        for (auto& p : corners) {
            Vector2 d = p - pivot;
            // A counter-clockwise turn with y up: at 90 degrees an offset of (1, 0) from the pivot
            // becomes (0, 1).
            p = pivot + Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
        }
    }
    const Rect& uv = quad.uv;
    const Vector2 uvs[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
    const Vector4 color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        q[i].position = place ? Vector3(*place * Vector4(corners[i], 0, 1)) : Vector3(corners[i], 0);
        q[i].corner = {0, 0};
        q[i].uv = uvs[i];
        q[i].color = color;
        q[i].clip = clip;
        // Kept after the quad's own rotation but before placement, so a canvas turned in the world
        // still clips along its own axes.
        q[i].local = corners[i];
    }
    vertices.insert(vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    AppendBatch(batches, OrWhite(quad.texture), first);
}

void DrawList2D::Clear() {
    screenVertices_.clear();
    worldVertices_.clear();
    screenBatches_.clear();
    worldBatches_.clear();
    screenClips_.clear();
    worldClips_.clear();
    // Reset with the clips, so a canvas left open does not carry into the next frame.
    inWorldCanvas_ = false;
}

} // namespace engine
