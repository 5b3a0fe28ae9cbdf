#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

enum class TextureFormat : uint8_t {
    RGBA8, // 4 bytes a pixel
    A8,    // 1 byte a pixel, sampled as white with that alpha (glyph atlases)
};
enum class TextureFilter : uint8_t { Linear, Nearest };

// A texture owned by the texture store. Zero is none; ids are never reused, so a destroyed texture's
// handle stays none.
struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

// Textures made from CPU pixels. Pixel rows run bottom-up (the first row is the bottom one, as texture
// coordinate v = 0), tightly packed. The store keeps a CPU copy and uploads on first use, so textures
// can be made before a window exists and in headless runs.
class TextureStore {
  public:
    // `pixels` may be null for a texture that starts transparent. None (and one logged line) for a size
    // that is not positive or larger than 8192.
    static TextureHandle Create(int width, int height, TextureFormat format, const uint8_t* pixels = nullptr,
                                TextureFilter filter = TextureFilter::Linear);
    // Replaces a sub-rectangle (x, y from the bottom-left, in pixels); false when the handle is none or
    // the rectangle falls outside the texture.
    static bool Update(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels);
    static void Destroy(TextureHandle texture);
    static bool IsValid(TextureHandle texture);
    static int Width(TextureHandle texture);  // 0 for none
    static int Height(TextureHandle texture); // 0 for none
    static TextureFormat Format(TextureHandle texture);
    // The CPU copy, or null for none.
    static const std::vector<uint8_t>* Pixels(TextureHandle texture);
    // A 1x1 opaque white texture, for untextured quads.
    static TextureHandle White();
};

// One textured, coloured quad. In the screen list its rectangle is in screen pixels (origin bottom-left);
// in a world-space canvas it is in the canvas's local units.
struct Quad2D {
    Rect rect;
    Rect uv{0, 0, 1, 1};          // texture coordinates, (0, 0) = bottom-left of the texture
    TextureHandle texture;        // none draws the colour alone
    Color color = Color::White(); // multiplies the texel
    float rotation = 0;           // degrees, counter-clockwise about the pivot
    Vector2 pivot{0.5f, 0.5f};    // rotation centre as a fraction of rect
};

// A quad that always faces the camera drawing it (health bars, markers), in world units.
struct Billboard {
    Vector3 position;          // world point the pivot sits on
    Vector2 size{1, 1};        // world units
    Vector2 pivot{0.5f, 0.5f}; // fraction of size that sits on `position`
    Vector2 offset{0, 0};      // world units along the camera's right and up, after the pivot
    Rect uv{0, 0, 1, 1};
    TextureHandle texture;
    Color color = Color::White();
    bool additive = false; // added onto what is behind (glows, sparks) instead of blended over it
};

// The 2D draw lists of one frame. The screen list is drawn over the 3D scene of all cameras, in submission
// order, alpha-blended, without depth. The world list (canvas quads and billboards) is drawn by every
// camera after its opaque geometry: depth-tested against the scene, not writing depth, in submission order.
// Both lists are emptied after each render phase: fill them every frame, from a painter or from any phase
// before the render phase.
class DrawList2D {
  public:
    static DrawList2D& Get();

    // Called at the start of every render phase, in order of registration, before anything is drawn.
    // Returns an id for RemovePainter (never zero).
    static uint32_t AddPainter(std::function<void()> painter);
    static void RemovePainter(uint32_t id);

    // ---- screen space (pixels, bottom-left origin) ----
    // Clip rectangles nest: a pushed rectangle is intersected with the current one.
    void PushClipRect(const Rect& screenRect);
    void PopClipRect();
    void AddQuad(const Quad2D& quad);
    void AddRect(const Rect& rect, const Color& color) {
        AddQuad({rect, {0, 0, 1, 1}, {}, color, 0, {0.5f, 0.5f}});
    }
    void AddImage(const Rect& rect, TextureHandle texture, const Rect& uv, const Color& color) {
        AddQuad({rect, uv, texture, color, 0, {0.5f, 0.5f}});
    }

    // ---- world space ----
    // A world-space canvas: quads in canvas-local units placed by canvasToWorld; the clip rectangle is in
    // the same local units (full-size when none is given).
    void BeginWorldCanvas(const Matrix4& canvasToWorld);
    void PushWorldClipRect(const Rect& localRect);
    void PopWorldClipRect();
    void AddWorldQuad(const Quad2D& quad);
    void EndWorldCanvas();
    void AddBillboard(const Billboard& billboard);

    // ---- used by the renderer ----
    struct Vertex {
        Vector3 position; // screen pixels (z = 0), or world point (billboard centre for billboards)
        Vector2 corner;   // billboards: offset in world units along camera right/up; else 0
        Vector2 uv;
        Vector4 color;
        Vector4 clip;  // xmin, ymin, xmax, ymax in `local`'s space
        Vector2 local; // position before placement, for clipping
    };
    struct Batch {
        TextureHandle texture;
        uint32_t firstVertex = 0, vertexCount = 0; // six vertices a quad
        bool additive = false;
    };
    const std::vector<Vertex>& screenVertices() const { return screenVertices_; }
    const std::vector<Batch>& screenBatches() const { return screenBatches_; }
    const std::vector<Vertex>& worldVertices() const { return worldVertices_; }
    const std::vector<Batch>& worldBatches() const { return worldBatches_; }
    size_t screenQuadCount() const { return screenVertices_.size() / 6; }
    size_t worldQuadCount() const { return worldVertices_.size() / 6; }
    static void RunPainters();
    void Clear();

  private:
    DrawList2D() = default;
    void Emit(std::vector<Vertex>& vertices, std::vector<Batch>& batches, const Quad2D& quad,
              const Matrix4* place, const Vector4& clip);

    std::vector<Vertex> screenVertices_, worldVertices_;
    std::vector<Batch> screenBatches_, worldBatches_;
    std::vector<Vector4> screenClips_, worldClips_;
    Matrix4 canvasToWorld_{1.0f};
    bool inWorldCanvas_ = false;
};

} // namespace engine
