/*
 * Checks the geometry of the built-in shapes: which way their triangles face, how large they are
 * and how terrain follows a height function. ExpectOutwardWinding does the facing check for the
 * shapes and the terrain alike. The last test covers what a user of mesh data relies on to keep
 * its copies current, a version that grows with new geometry and a list of destroyed ids.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Every triangle of a closed convex shape winds so that its face normal points away from the centre and
// agrees with its vertex normals (the renderer culls by that winding).
void ExpectOutwardWinding(const Mesh& m, const std::string& name, bool checkCentre) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    ASSERT_FALSE(idx.empty()) << name;
    ASSERT_EQ(idx.size() % 3, 0u) << name;
    int degenerate = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        ASSERT_LT(idx[t + 2], v.size());
        const auto &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
        // The order of the three indices decides which way this cross product points.
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle squeezed to a line or point, as can occur at a sphere's poles, has no facing
        // to check.
        if (glm::length(face) < 1e-7f) {
            ++degenerate;
            continue;
        }
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << name << " triangle " << t / 3;
        // Closed shapes only: on a flat one the face lies in the plane of the centre, and the
        // product would be 0.
        if (checkCentre) {
            Vector3 centroid = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(glm::dot(face, centroid - m.bounds().center), 0) << name << " triangle " << t / 3;
        }
    }
    // At least one triangle must have area, or the checks above would have passed without testing
    // anything.
    EXPECT_LT(degenerate, static_cast<int>(idx.size() / 3)) << name;
}

TEST(MeshTest, ProceduralShapesWindOutwardAndHaveTheirSize) {
    struct Case {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
        bool closed;
    } cases[] = {
        {"box", Mesh::Box({2, 3, 4}), {2, 3, 4}, true},
        {"sphere", Mesh::Sphere(0.5f, 12, 8), {1, 1, 1}, true},
        {"cylinder", Mesh::Cylinder(0.5f, 2, 12), {1, 2, 1}, true},
        {"cone", Mesh::Cone(1, 2, 12), {2, 2, 2}, true},
        {"capsule", Mesh::Capsule(0.5f, 3, 12, 4), {1, 3, 1}, true},
        {"plane", Mesh::Plane(10, 6, 3), {10, 0, 6}, false},
        {"quad", Mesh::Quad(2, 1), {2, 1, 0}, false},
    };
    for (const auto& c : cases) {
        ExpectOutwardWinding(*c.mesh, c.name, c.closed);
        // Extents are half sizes. The capsule's expected height of 3 includes its round ends.
        Vector3 size = c.mesh->bounds().extents * 2.0f;
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
        EXPECT_GT(c.mesh->radius(), 0) << c.name;
    }
    // The plane and the quad face the way their comments say.
    EXPECT_EQ(Mesh::Plane()->vertices()[0].normal, Vector3(0, 1, 0));
    EXPECT_EQ(Mesh::Quad()->vertices()[0].normal, Vector3(0, 0, -1));
}

TEST(MeshTest, TerrainFollowsItsHeightFunction) {
    auto slope = [](float x, float) { return 0.5f * x; };
    auto t = Mesh::Terrain(10, 4, 5, 2, slope);
    // Five by two cells need 6 * 3 = 18 vertices, one more than the cells on each side.
    ASSERT_EQ(t->vertices().size(), 6u * 3u);
    ExpectOutwardWinding(*t, "terrain", false);
    for (const auto& v : t->vertices()) {
        // The normal is (-0.5, 1, 0) divided by its length, the root of 1.25.
        EXPECT_NEAR(v.position.y, 0.5f * v.position.x, 1e-5f);
        // Normal of the plane y = x / 2 leans back against +X.
        EXPECT_NEAR(v.normal.x, -0.5f / std::sqrt(1.25f), 1e-4f);
        EXPECT_NEAR(v.normal.z, 0, 1e-5f);
    }
    EXPECT_NEAR(t->bounds().max().x, 10, 1e-5f);
    EXPECT_NEAR(t->bounds().max().z, 4, 1e-5f);
}

TEST(MeshTest, NewGeometryBumpsTheVersionAndDestroyedMeshesAreReported) {
    // Empties the list first, so ids of meshes from earlier tests do not mix in.
    Mesh::TakeDestroyed();
    uint32_t id;
    {
        auto m = Mesh::Box();
        id = m->id();
        uint64_t v = m->version();
        // The version counts calls, not differences: the same data given again still raises it.
        m->SetGeometry(m->vertices(), m->indices());
        EXPECT_GT(m->version(), v);
    }
    // The block's end released the last owner of m, which put its id on the list.
    auto gone = Mesh::TakeDestroyed();
    EXPECT_NE(std::find(gone.begin(), gone.end(), id), gone.end());
}

} // namespace
