/*
 * Turns collected ground and obstacles into a single-tile Detour mesh by running the Recast stages
 * in order: voxels, compact field, regions, contours, polygons, optional height detail, packed
 * data. Each stage reads what the one before produced, so the order is fixed, and obstacles must
 * be carved between the compact field and the erosion. Sloped ground enters as triangles, level
 * quads as outlines filled cell by cell. A failing stage sets the error text and returns null, and
 * the owning pointers release whatever was built so far.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

// Detour objects come from Detour's own allocator, so they have to go back through its free
// function and not through delete.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMeshBuildInput::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Three floats make a vertex, so the count before the push is the first new index: with one
    // triangle stored there are 9 floats, base is 3 and the new indices are 3, 4, 5. Vertices are
    // not shared between triangles.
    int base = static_cast<int>(vertices.size() / 3);
    for (const Vector3& v : {a, b, c}) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

// The corners must run round the quad in order, since a sloped one is split along the diagonal
// a-c. A level one is kept whole, at the height of `a`, for FillFlat to voxelise.
void NavMeshBuildInput::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    constexpr float kLevel = 1e-4f;
    if (std::fabs(b.y - a.y) < kLevel && std::fabs(c.y - a.y) < kLevel && std::fabs(d.y - a.y) < kLevel) {
        Flat f;
        f.y = a.y;
        for (const Vector3& v : {a, b, c, d})
            f.outline.insert(f.outline.end(), {v.x, v.y, v.z});
        flats.push_back(std::move(f));
        return;
    }
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

namespace {

// These deleters let BuildNavMesh return from any stage without leaking: each Recast object is
// released by its matching free function.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A Detour query filter passes a polygon only if it shares a flag with the filter's include mask,
// so walkable polygons need at least one bit set.
constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxVertsPerPoly = 6;

// Adds a one-cell-thick walkable span under every cell whose centre lies inside the level outline, at the
// height the rasteriser would give it.
bool FillFlat(rcContext& ctx, rcHeightfield& hf, const NavMeshBuildInput::Flat& flat, int mergeThreshold) {
    const int n = static_cast<int>(flat.outline.size() / 3);
    // Fewer than three points enclose nothing; that counts as success, as false here means a span
    // could not be added.
    if (n < 3) return true;
    const float* o = flat.outline.data();
    float minZ = o[2], maxZ = o[2];
    for (int i = 1; i < n; ++i) {
        minZ = std::min(minZ, o[i * 3 + 2]);
        maxZ = std::max(maxZ, o[i * 3 + 2]);
    }
    const float ich = 1.0f / hf.ch, ics = 1.0f / hf.cs;
    const float h = flat.y - hf.bmin[1];
    // The span runs from the cell below the surface to the one above, and at least one cell. With
    // cells 0.5 high, a height of 2.0 gives 4 to 5, and 2.1 (4.2 cells) gives 4 to 5 as well.
    const int smin = std::clamp(static_cast<int>(std::floor(h * ich)), 0, RC_SPAN_MAX_HEIGHT);
    const int smax = std::clamp(static_cast<int>(std::ceil(h * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
    // Rows are rounded outwards and may include one beyond the outline. With 0.5 cells and an
    // outline from 1.0 to 3.0, rows 1 to 6 are tried; the centres of rows 1 and 6, at 0.75 and
    // 3.25, cross no edge and are skipped below.
    const int z0 = std::max(0, static_cast<int>(std::floor((minZ - hf.bmin[2]) * ics - 0.5f)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::ceil((maxZ - hf.bmin[2]) * ics - 0.5f)));
    for (int z = z0; z <= z1; ++z) {
        const float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
        float x0 = INFINITY, x1 = -INFINITY;
        // `j` trails `i`, starting at the last point, so the closing edge is tested too. Only the
        // outermost crossings of the row are kept, which describes the inside of a convex outline.
        for (int i = 0, j = n - 1; i < n; j = i++) {
            const float az = o[j * 3 + 2], bz = o[i * 3 + 2];
            if ((az <= cz && cz <= bz) || (bz <= cz && cz <= az)) {
                const float ax = o[j * 3], bx = o[i * 3];
                // An edge lying along the row has no single crossing and would divide by zero, so
                // both its ends count.
                const float lo = az == bz ? std::min(ax, bx) : ax + (bx - ax) * (cz - az) / (bz - az);
                const float hi = az == bz ? std::max(ax, bx) : lo;
                x0 = std::min(x0, lo);
                x1 = std::max(x1, hi);
            }
        }
        if (x0 > x1) continue;
        // Columns are rounded inwards so that only centres inside the crossings are filled: with
        // 0.5 cells, 1.0 to 3.0 gives columns 2 to 5, centres 1.25 to 2.75. A centre exactly on an
        // edge counts, so quads sharing that edge leave no seam.
        const int c0 = std::max(0, static_cast<int>(std::ceil((x0 - hf.bmin[0]) * ics - 0.5f)));
        const int c1 = std::min(hf.width - 1, static_cast<int>(std::floor((x1 - hf.bmin[0]) * ics - 0.5f)));
        for (int x = c0; x <= c1; ++x)
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), RC_WALKABLE_AREA, mergeThreshold))
                return false;
    }
    return true;
}

} // namespace

NavMeshPtr BuildNavMesh(const NavMeshBuildInput& input, const NavMeshBuildSettings& s, std::string& error) {
    if (input.empty()) {
        error = "no walkable ground";
        return nullptr;
    }
    // Written as !(x > 0) so that a NaN size or height is refused along with zero and negatives.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0) {
        error = "cell size, cell height and agent height must be above 0";
        return nullptr;
    }
    // Recast's own logging and timers are off, so `error` is the caller's only account of a
    // failure.
    rcContext ctx(false);
    const int nverts = static_cast<int>(input.vertices.size() / 3);
    const int ntris = static_cast<int>(input.triangles.size() / 3);

    // Ground triangles may come in either winding; walkable means facing up.
    std::vector<int> tris(input.triangles);
    for (int t = 0; t < ntris; ++t) {
        const float* a = &input.vertices[static_cast<size_t>(tris[t * 3]) * 3];
        const float* b = &input.vertices[static_cast<size_t>(tris[t * 3 + 1]) * 3];
        const float* c = &input.vertices[static_cast<size_t>(tris[t * 3 + 2]) * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        // A normal pointing down is turned by swapping two indices: (0,0,0), (1,0,0), (0,0,1) has
        // a normal y of -1 and is swapped. Left alone, the slope test would treat that ground as
        // unwalkable. The swap works on a copy, as the input is const.
        if (n[1] < 0) std::swap(tris[t * 3 + 1], tris[t * 3 + 2]);
    }

    float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    // Input made of flats alone has no vertices; the infinite start values then let the first
    // outline point set the bounds.
    if (nverts > 0) rcCalcBounds(input.vertices.data(), nverts, bmin, bmax);
    for (const auto& f : input.flats)
        for (size_t i = 0; i + 2 < f.outline.size(); i += 3) {
            rcVmin(bmin, &f.outline[i]);
            rcVmax(bmax, &f.outline[i]);
        }
    // The lower bound is also where height cells are counted from, so the lowest ground starts one
    // agent height above cell 0.
    bmin[1] -= s.agentHeight;
    bmax[1] += s.agentHeight;

    // Height and radius round up and climb rounds down, so the voxels never promise more room than
    // the agent has. With 0.25 high cells, a height of 1.9 needs 8 cells and a climb of 0.6 allows
    // 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));

    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &width, &height);
    // Multiplied as long long because the product can exceed an int. A grid of 8192 x 8192 is
    // exactly the limit and passes; one more column is refused.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > 64ll * 1024 * 1024) {
        error =
            "ground of " + std::to_string(width) + " x " + std::to_string(height) + " cells is out of range";
        return nullptr;
    }

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, s.cellSize, s.cellHeight)) {
        error = "out of memory for the heightfield";
        return nullptr;
    }
    // Areas start at 0, Recast's unwalkable area, and the call below marks only triangles within
    // the slope limit. Steeper ones are still rasterised, as unwalkable spans.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, input.vertices.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (ntris > 0 && !rcRasterizeTriangles(&ctx, input.vertices.data(), nverts, tris.data(), areas.data(),
                                           ntris, *solid, walkableClimb)) {
        error = "could not rasterise the ground";
        return nullptr;
    }
    for (const auto& f : input.flats)
        if (!FillFlat(ctx, *solid, f, walkableClimb)) {
            error = "out of memory for the ground's voxels";
            return nullptr;
        }
    // No ledge filter: drops leave spans unconnected, and erosion keeps agents off unconnected borders.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    // Runs after the low-hanging pass, so spans which that pass made walkable must also have
    // headroom for the agent.
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf)) {
        error = "could not build the compact heightfield";
        return nullptr;
    }
    solid.reset();

    // Obstacles are carved before erosion, so the agent radius keeps agents clear of them too. Anything
    // less than an agent's height above ground blocks it.
    for (const auto& v : input.volumes) {
        // Nine floats are three points; a smaller footprint has no area to carve.
        if (v.footprint.size() < 9) continue;
        // For an agent 2 high, a volume starting at 1.5 reaches down to -0.5 and blocks ground at
        // 0, while one starting at 3 reaches only to 1 and leaves that ground walkable.
        rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3),
                             v.minY - s.agentHeight, v.maxY, RC_NULL_AREA, *chf);
    }
    for (const auto& c : input.cylinders) {
        // The base drops by the agent height and the height below grows by the same amount, so the
        // cylinder's top stays where it was.
        float base[3] = {c.base.x, c.base.y - s.agentHeight, c.base.z};
        rcMarkCylinderArea(&ctx, base, c.radius, c.height + s.agentHeight, RC_NULL_AREA, *chf);
    }

    if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *chf)) {
        error = "could not erode the walkable area";
        return nullptr;
    }
    // The settings are side lengths in cells, while Recast wants cell counts: a size of 8 becomes
    // an area of 64.
    const int minArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    const int mergeArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    bool partitioned = false;
    switch (s.partition) {
    case NavMeshBuildSettings::Partition::Watershed:
        // Watershed is the only choice here that needs the distance field, which must be built
        // before the regions.
        partitioned = rcBuildDistanceField(&ctx, *chf) && rcBuildRegions(&ctx, *chf, 0, minArea, mergeArea);
        break;
    case NavMeshBuildSettings::Partition::Layers:
        partitioned = rcBuildLayerRegions(&ctx, *chf, 0, minArea);
        break;
    case NavMeshBuildSettings::Partition::Monotone:
        partitioned = rcBuildRegionsMonotone(&ctx, *chf, 0, minArea, mergeArea);
        break;
    }
    if (!partitioned) {
        error = "could not partition the walkable area";
        return nullptr;
    }

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    // Recast takes the edge limit in cells: 12 units with 0.5 cells is 24.
    const int maxEdge = static_cast<int>(s.maxEdgeLength / s.cellSize);
    if (!cset || !rcBuildContours(&ctx, *chf, s.maxSimplificationError, maxEdge, *cset)) {
        error = "could not trace the walkable area's borders";
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, kMaxVertsPerPoly, *pmesh)) {
        error = "could not build polygons";
        return nullptr;
    }
    cset.reset();
    // Tested apart from the failures above, so that ground used up by obstacles and erosion gets
    // its own message.
    if (pmesh->npolys == 0) {
        error = "no walkable area is left after obstacles and agent radius";
        return nullptr;
    }
    // Without sampling the mesh's own polygons carry the heights (flat ground needs no more).
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh;
    if (s.detailSampleDistance > 0) {
        dmesh.reset(rcAllocPolyMeshDetail());
        // The settings count in cells and are scaled to world units here. Heights are sampled from
        // the compact field, which therefore has to live until this call is done.
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, s.detailSampleDistance * s.cellSize,
                                             s.detailSampleMaxError * s.cellHeight, *dmesh)) {
            error = "could not build the height detail";
            return nullptr;
        }
    }
    chf.reset();

    // Voxels put a flat surface one cell above its true height (a span is at least one cell tall); lowering
    // the mesh by that cell makes ground that lies on a cell boundary exact and keeps the rest within a cell.
    if (dmesh)
        for (int i = 0; i < dmesh->nverts; ++i)
            dmesh->verts[i * 3 + 1] -= s.cellHeight;
    // Polygon vertices are stored as cell counts from bmin, so moving the bounds moves them all.
    // Detail vertices hold world heights and were lowered one by one; both must shift by the same
    // cell to stay together.
    pmesh->bmin[1] -= s.cellHeight;
    pmesh->bmax[1] -= s.cellHeight;

    // Recast leaves the flags for its user to fill in; a polygon left at 0 would be refused by
    // query filters.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // The struct only borrows the arrays, so pmesh and dmesh must outlive the packing call.
    // Without dmesh the detail fields stay null and Detour triangulates the polygons itself.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    if (dmesh) {
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
    }
    // These are world units, not the cell counts used for the voxel stages.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "could not pack the mesh (too many vertices for one tile?)";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        // The packed data belongs to this function until init succeeds; DT_TILE_FREE_DATA then
        // passes it to the mesh, which frees it with the tile. Both failure paths therefore
        // release it by hand.
        dtFree(data);
        error = "out of memory for the mesh";
        return nullptr;
    }
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "could not load the packed mesh";
        return nullptr;
    }
    return mesh;
}

} // namespace engine
