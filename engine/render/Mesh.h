#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// Triangle geometry in the object's local space. Triangles wind so that cross(b - a, c - a) points out of
// the surface. Shared between renderers through std::shared_ptr; a change bumps version() and is
// uploaded before the next draw.
class Mesh {
  public:
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
    };

    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    const Bounds& bounds() const { return bounds_; }
    // Radius of a sphere about the local origin that holds every vertex.
    float radius() const { return radius_; }
    uint32_t id() const { return id_; }
    uint64_t version() const { return version_; }
    size_t triangleCount() const { return indices_.size() / 3; }

    // ---- procedural shapes, centred on the origin unless said ----
    static std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
    // Along +Y, from -height/2 to +height/2; without caps it is an open tube (limbs whose ends are hidden).
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                          bool caps = true);
    // Base at y = 0, tip at y = height.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // Along +Y, total height including the caps (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                         int rings = 8);
    // In the XZ plane facing +Y; `subdivisions` cells a side.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // A quad in the XY plane facing -Z (towards a camera looking along +Z), for sprites and billboards.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // A height field over the XZ plane from (0, 0) to (width, depth), cellsX by cellsZ cells, heights from
    // height(x, z) in local units; normals from the neighbouring heights.
    static std::shared_ptr<Mesh> Terrain(float width, float depth, int cellsX, int cellsZ,
                                         const std::function<float(float x, float z)>& height);

    // Ids of meshes destroyed since the last call; the renderer frees their buffers.
    static std::vector<uint32_t> TakeDestroyed();

  private:
    void ComputeBounds();
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    float radius_ = 0;
    uint32_t id_;
    uint64_t version_ = 1;
};

} // namespace engine
