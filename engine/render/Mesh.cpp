/*
 * Builds triangle meshes and tracks their identity for the renderer. A shape builder fills a
 * vertex and an index vector, mostly through the grid and disc helpers, and hands both to Finish,
 * which corrects the winding and calls SetGeometry. That stores the data, measures it and raises
 * the version. A destroyed mesh leaves its id in a shared list, which TakeDestroyed hands over and
 * empties.
 */
#include "engine/render/Mesh.h"

#include <cassert>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

uint32_t NextMeshId() {
    // Ids count up and are not handed back for reuse, so an id waiting in the destroyed list
    // doesn't name a newer mesh.
    static uint32_t next = 1;
    return next++;
}

// Never freed: meshes held in statics are destroyed at exit, after function statics made later.
std::vector<uint32_t>& DestroyedMeshes() {
    static auto* ids = new std::vector<uint32_t>();
    return *ids;
}

using V = Mesh::Vertex;

// Builders lay out quads without caring for winding; this turns every triangle so that its face normal
// agrees with its vertices' normals.
void OrientToNormals(const std::vector<V>& v, std::vector<uint32_t>& idx) {
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const V &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A negative dot product means the face looks against its normals, and swapping two
        // corners reverses it. A triangle without area, such as one with two corners on a sphere's
        // top pole, gives zero and is left alone.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(idx[t + 1], idx[t + 2]);
    }
}

void AddQuad(std::vector<uint32_t>& idx, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The corners must run round the quad in order, because it is split along the diagonal from a
    // to c.
    idx.insert(idx.end(), {a, b, c, a, c, d});
}

// Rows of `cols + 1` vertices, joined into quads row by row.
void Grid(std::vector<uint32_t>& idx, uint32_t base, int rows, int cols) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // With cols = 4 and base 0, the cell at row 1, column 2 gets i0 = 7, i1 = 8, i2 = 13
            // and i3 = 12.
            uint32_t i0 = base + r * (cols + 1) + c;
            uint32_t i1 = i0 + 1, i2 = i0 + (cols + 1) + 1, i3 = i0 + (cols + 1);
            AddQuad(idx, i0, i1, i2, i3);
        }
}

void Disc(std::vector<V>& v, std::vector<uint32_t>& idx, float radius, float y, float normalY, int segments) {
    // Taken before the push, so a disc can be appended to geometry already in the buffers. It
    // brings its own rim vertices because the side's normals point another way.
    auto centre = static_cast<uint32_t>(v.size());
    v.push_back({{0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        float x = std::cos(a), z = std::sin(a);
        v.push_back({{x * radius, y, z * radius}, {0, normalY, 0}, {0.5f + 0.5f * x, 0.5f + 0.5f * z}});
    }
    // The rim holds segments + 1 vertices, the last repeating the first position, so no index has
    // to wrap. With 3 segments the last triangle is centre, centre + 3, centre + 4.
    for (int s = 0; s < segments; ++s)
        idx.insert(idx.end(), {centre, centre + 1 + s, centre + 2 + s});
}

std::shared_ptr<Mesh> Finish(const char* name, std::vector<V> v, std::vector<uint32_t> idx) {
    // Must come before the vectors are moved into the mesh, since it reads the vertices and
    // rewrites the indices.
    OrientToNormals(v, idx);
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->SetGeometry(std::move(v), std::move(idx));
    return m;
}

} // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::~Mesh() {
    DestroyedMeshes().push_back(id_);
}

std::vector<uint32_t> Mesh::TakeDestroyed() {
    std::vector<uint32_t> out;
    // The swap leaves the shared list empty, so an id is handed out once only.
    out.swap(DestroyedMeshes());
    return out;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    assert(indices.size() % 3 == 0 && "mesh indices come in triangles");
    // In builds without asserts these checks vanish, so callers must pass whole triangles and
    // valid indices themselves.
    for ([[maybe_unused]] uint32_t i : indices)
        assert(i < vertices.size() && "mesh index out of range");
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Reads the stored vertices, so it has to follow the moves above.
    ComputeBounds();
    ++version_;
}

void Mesh::ComputeBounds() {
    // The first vertex seeds the minimum and maximum below, so an empty mesh has to leave here.
    if (vertices_.empty()) {
        bounds_ = {};
        radius_ = 0;
        return;
    }
    Vector3 lo = vertices_[0].position, hi = lo;
    float r2 = 0;
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        // Squared distances are compared and the root taken once at the end. They are measured
        // from the origin, not the centre of the bounds: a cone of radius 0.5 and height 1 has its
        // centre at y = 0.5 but a radius of 1.
        r2 = std::max(r2, glm::dot(v.position, v.position));
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
    radius_ = std::sqrt(r2);
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    std::vector<V> v;
    std::vector<uint32_t> idx;
    const Vector3 h = size * 0.5f;
    // Each face: normal n and two edge directions u, v with cross(u, v) = n.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        Vector3 n = f[0], u = f[1], w = f[2];
        auto base = static_cast<uint32_t>(v.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            // The three axes add up to a corner of a cube with sides of 2, which h then scales.
            // For size (2, 4, 6) the first corner of the +X face is (1, -1, -1) * (1, 2, 3) = (1,
            // -2, -3). Corners aren't shared between faces, so each face keeps its flat normal.
            Vector3 p = (n + u * c[0] + w * c[1]) * h;
            v.push_back({p, n, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}});
        }
        AddQuad(idx, base, base + 1, base + 2, base + 3);
    }
    return Finish("Box", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring there would be only the two poles and no surface between them.
    rings = std::max(rings, 2);
    std::vector<V> v;
    std::vector<uint32_t> idx;
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * r / rings;
        // The extra column repeats the first one's position with u = 1, so the last cell's texture
        // doesn't run backwards to 0.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * s / segments;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            v.push_back({n * radius, n, {float(s) / segments, 1.0f - float(r) / rings}});
        }
    }
    Grid(idx, 0, rings, segments);
    return Finish("Sphere", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, bool caps) {
    segments = std::max(segments, 3);
    std::vector<V> v;
    std::vector<uint32_t> idx;
    const float h = height * 0.5f;
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Vector3 n{std::cos(a), 0, std::sin(a)};
            v.push_back({{n.x * radius, row ? h : -h, n.z * radius}, n, {float(s) / segments, float(row)}});
        }
    Grid(idx, 0, 1, segments);
    if (caps) {
        // The sign of the normal is what makes one cap face up and the other down, as Finish winds
        // triangles by it.
        Disc(v, idx, radius, h, 1, segments);
        Disc(v, idx, radius, -h, -1, segments);
    }
    return Finish("Cylinder", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    std::vector<V> v;
    std::vector<uint32_t> idx;
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        float x = std::cos(a), z = std::sin(a);
        // Perpendicular to the slanted side, which rises by height while moving in by radius. For
        // radius 3 and height 4 the outward and upward parts are 4 and 3, or 0.8 and 0.6 once
        // normalized.
        Vector3 n = glm::normalize(Vector3{x * height, radius, z * height});
        v.push_back({{x * radius, 0, z * radius}, n, {float(s) / segments, 0}});
    }
    for (int s = 0; s < segments; ++s) {
        // The tip is repeated for each segment with the normal of that segment's middle angle,
        // since one shared tip vertex could hold only one normal.
        float a = 2 * kPi * (s + 0.5f) / segments;
        Vector3 n = glm::normalize(Vector3{std::cos(a) * height, radius, std::sin(a) * height});
        v.push_back({{0, height, 0}, n, {(s + 0.5f) / segments, 1}});
    }
    const auto tip = static_cast<uint32_t>(segments + 1);
    for (int s = 0; s < segments; ++s)
        idx.insert(idx.end(), {uint32_t(s), uint32_t(s + 1), tip + s});
    Disc(v, idx, radius, 0, -1, segments);
    return Finish("Cone", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Half the length of the straight part. It is 0 when height is no more than 2 * radius, and
    // the shape is then a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<V> v;
    std::vector<uint32_t> idx;
    // Top cap from the pole to the equator, then the bottom cap from its equator to the pole; the two
    // equator rows at different heights make up the straight part.
    const int rows = 2 * (rings + 1);
    for (int row = 0; row < rows; ++row) {
        bool top = row <= rings;
        // With 8 rings, rows 0 to 8 take theta from 0 to a quarter turn, and rows 9 to 17 from
        // there to a half turn. Rows 8 and 9 share an angle and differ only in y0.
        float theta = kPi * 0.5f * (top ? float(row) / rings : 1.0f + float(row - rings - 1) / rings);
        float y0 = top ? half : -half;
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * s / segments;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            Vector3 p = n * radius + Vector3{0, y0, 0};
            float span = std::max(height, 2 * radius);
            // The v coordinate follows height, not row, so the texture isn't squeezed in the caps.
            // The span matches the real height even when the requested one is too small, which
            // keeps v between 0 and 1.
            v.push_back({p, n, {float(s) / segments, (p.y + span * 0.5f) / span}});
        }
    }
    Grid(idx, 0, rows - 1, segments);
    return Finish("Capsule", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    std::vector<V> v;
    std::vector<uint32_t> idx;
    for (int r = 0; r <= subdivisions; ++r)
        for (int c = 0; c <= subdivisions; ++c) {
            float fx = float(c) / subdivisions, fz = float(r) / subdivisions;
            v.push_back({{(fx - 0.5f) * width, 0, (fz - 0.5f) * depth}, {0, 1, 0}, {fx, fz}});
        }
    // Row and column order alone would not decide which way the plane faces; Finish turns the
    // triangles towards the +Y normals.
    Grid(idx, 0, subdivisions, subdivisions);
    return Finish("Plane", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    std::vector<V> v;
    std::vector<uint32_t> idx;
    const float w = width * 0.5f, h = height * 0.5f;
    v.push_back({{-w, -h, 0}, {0, 0, -1}, {0, 0}});
    v.push_back({{w, -h, 0}, {0, 0, -1}, {1, 0}});
    v.push_back({{w, h, 0}, {0, 0, -1}, {1, 1}});
    v.push_back({{-w, h, 0}, {0, 0, -1}, {0, 1}});
    AddQuad(idx, 0, 1, 2, 3);
    return Finish("Quad", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Terrain(float width, float depth, int cellsX, int cellsZ,
                                    const std::function<float(float, float)>& height) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    const float dx = width / cellsX, dz = depth / cellsZ;
    std::vector<V> v;
    std::vector<uint32_t> idx;
    for (int r = 0; r <= cellsZ; ++r)
        for (int c = 0; c <= cellsX; ++c) {
            float x = c * dx, z = r * dz;
            float y = height(x, z);
            // Central difference over two cells. At the borders it samples one cell outside the
            // area, so height must accept x from -dx to width + dx, and z likewise. Width and
            // depth must not be zero, because the steps are divisors here.
            float sx = (height(x + dx, z) - height(x - dx, z)) / (2 * dx);
            float sz = (height(x, z + dz) - height(x, z - dz)) / (2 * dz);
            // A surface y = height(x, z) has the upward normal (-sx, 1, -sz). A slope of 1 along X
            // alone gives (-1, 1, 0) before normalizing, leaning away from the climb.
            v.push_back(
                {{x, y, z}, glm::normalize(Vector3{-sx, 1, -sz}), {float(c) / cellsX, float(r) / cellsZ}});
        }
    Grid(idx, 0, cellsZ, cellsX);
    return Finish("Terrain", std::move(v), std::move(idx));
}

} // namespace engine
