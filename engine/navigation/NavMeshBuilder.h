#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;

namespace engine {

// How a navigation mesh is voxelised and simplified. Distances are world units.
struct NavMeshBuildSettings {
    // How the walkable area is cut into regions: Watershed gives the best polygons and takes about 1.6×
    // as long as Monotone, whose polygons may be long slivers; Layers suits few obstacles only (it slows
    // down badly with many).
    enum class Partition { Watershed, Layers, Monotone };
    Partition partition = Partition::Monotone;
    float cellSize = 0.5f;               // horizontal voxel size, > 0; smaller is finer and slower
    float cellHeight = 0.2f;             // vertical voxel size, > 0
    float agentRadius = 0.5f;            // walls and obstacles are kept this far from the walkable area
    float agentHeight = 2.0f;            // clearance needed above the ground
    float agentMaxClimb = 0.6f;          // highest step walked up
    float agentMaxSlope = 45.0f;         // degrees
    float maxEdgeLength = 12.0f;         // longest polygon edge along a border
    float maxSimplificationError = 0.8f; // in cells: how far a border may stray from the voxels (from 1,
                                         // slivers can cut into the agent radius)
    float minRegionSize = 4.0f;          // in cells (side of a square); smaller islands are dropped
    float mergeRegionSize = 20.0f;       // in cells; smaller regions merge with neighbours
    float detailSampleDistance = 0.0f;   // in cells; 0: polygon heights only (flat ground); 6 for hills
    float detailSampleMaxError = 1.0f;   // in cell heights

    bool operator==(const NavMeshBuildSettings&) const = default;
};

// The geometry one bake works from, in world space.
struct NavMeshBuildInput {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> triangles;  // three vertex indices per walkable triangle, any winding
    struct ConvexVolume {
        std::vector<float> footprint; // x, 0, z per corner of a convex outline, any order
        float minY = 0, maxY = 0;
        bool operator==(const ConvexVolume&) const = default;
    };
    struct Cylinder {
        Vector3 base;
        float radius = 0, height = 0;
        bool operator==(const Cylinder&) const = default;
    };
    // Level convex outlines (x, y, z per corner, in order around it), walkable: filled cell by cell, much
    // faster than triangles for large flat ground.
    struct Flat {
        std::vector<float> outline;
        float y = 0;
        bool operator==(const Flat&) const = default;
    };
    std::vector<Flat> flats;
    std::vector<ConvexVolume> volumes; // carved out of the walkable area
    std::vector<Cylinder> cylinders;   // carved out of the walkable area

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // As a flat when level, else as two triangles.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    bool empty() const { return triangles.empty() && flats.empty(); }
    bool operator==(const NavMeshBuildInput&) const = default;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Runs the voxel pipeline and returns a single-tile mesh, or none with the reason in `error`.
NavMeshPtr BuildNavMesh(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                        std::string& error);

} // namespace engine
