#include "engine/navigation/Crowd.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/core/Workers.h"

namespace engine {

namespace {

constexpr size_t kGrain = 16;             // agents: the smallest range of a steering or mesh phase
constexpr size_t kCollideGrain = 64;      // a collision pass costs a few neighbours' distances an agent
constexpr size_t kGridGrain = 256;        // placing a slot in the grid costs a few instructions
constexpr int kCollisionIterations = 4;   // overlap pushes a step
constexpr float kCollisionResolve = 0.7f; // share of an overlap pushed out per iteration
constexpr float kAvoidHorizon = 2.5f;     // seconds ahead a collision course is looked for
constexpr int kWorkerQueryNodes = 64;     // corridor moves use the query's small fixed pool only
constexpr size_t kMinGridCells = 4096;
constexpr size_t kGridBlock = 1024; // slots whose bounds one range of the grid's first pass takes

float LengthXZ(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

} // namespace

void Crowd::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

Crowd::Crowd() = default;
Crowd::~Crowd() = default;

bool Crowd::Reset(const dtNavMesh* mesh, int capacity) {
    mesh_ = mesh;
    count_ = 0;
    planCursor_ = 0;
    queries_.clear();
    Grow(std::max(capacity, 1));
    return mesh_ != nullptr && PrepareQueries(Workers::Get().threads());
}

void Crowd::Grow(int capacity) {
    size_t n = static_cast<size_t>(capacity);
    for (auto* v : {&position, &velocity, &lastVelocity_, &targetPos_, &desired_, &steered_, &next_, &spare_})
        v->resize(n);
    for (auto* v : {&radius, &height, &maxSpeed, &maxAcceleration})
        v->resize(n);
    for (auto* v : {&onMesh, &corners_, &neighbours_})
        v->resize(n);
    target.resize(n);
    targetRef_.resize(n);
    cornerVerts_.resize(n * kMaxCorners);
    cornerFlags_.resize(n * kMaxCorners);
    cornerPolys_.resize(n * kMaxCorners);
    neighbourSlots_.resize(n * kMaxNeighbours);
    cellOf_.resize(n);
    grid_.resize(n);
    // The grid never has more cells than this (see BuildGrid), so a step never grows it.
    const size_t cells = std::max<size_t>(kMinGridCells, 4 * n);
    cellStart_.resize(cells + 1);
    cellLimit_ = cells;
    slotRank_.resize(n);
    blockBounds_.resize((n + kGridBlock - 1) / kGridBlock);
    corridors_.reserve(n);
    while (corridors_.size() < n) {
        auto c = std::make_unique<dtPathCorridor>();
        c->init(kMaxPath);
        corridors_.push_back(std::move(c));
    }
    capacity_ = capacity;
}

bool Crowd::PrepareQueries(int threads) {
    if (static_cast<int>(queries_.size()) >= threads) return true;
    while (static_cast<int>(queries_.size()) < threads) {
        QueryPtr q(dtAllocNavMeshQuery());
        if (!q || dtStatusFailed(q->init(mesh_, kWorkerQueryNodes))) return false;
        queries_.push_back(std::move(q));
    }
    return true;
}

int Crowd::Add(const Vector3& at) {
    if (count_ == capacity_) Grow(std::max(capacity_ * 2, 16));
    const int slot = count_++;
    const size_t i = static_cast<size_t>(slot);
    radius[i] = 0.5f;
    height[i] = 2.0f;
    maxSpeed[i] = 0.0f;
    maxAcceleration[i] = 8.0f;
    Place(slot, 0, at);
    return slot;
}

void Crowd::MoveSlot(size_t from, size_t to) {
    for (auto* v : {&position, &velocity, &targetPos_, &desired_, &steered_, &next_, &spare_})
        (*v)[to] = (*v)[from];
    for (auto* v : {&radius, &height, &maxSpeed, &maxAcceleration})
        (*v)[to] = (*v)[from];
    for (auto* v : {&onMesh, &corners_, &neighbours_})
        (*v)[to] = (*v)[from];
    target[to] = target[from];
    targetRef_[to] = targetRef_[from];
    for (size_t k = 0; k < kMaxCorners; ++k) {
        cornerVerts_[to * kMaxCorners + k] = cornerVerts_[from * kMaxCorners + k];
        cornerFlags_[to * kMaxCorners + k] = cornerFlags_[from * kMaxCorners + k];
        cornerPolys_[to * kMaxCorners + k] = cornerPolys_[from * kMaxCorners + k];
    }
    std::swap(corridors_[to], corridors_[from]);
}

void Crowd::Remove(int slot) {
    const size_t last = static_cast<size_t>(count_ - 1);
    if (static_cast<size_t>(slot) != last) MoveSlot(last, static_cast<size_t>(slot));
    --count_;
    if (planCursor_ >= static_cast<size_t>(count_)) planCursor_ = 0;
}

void Crowd::Place(int slot, dtPolyRef ref, const Vector3& at) {
    const size_t i = static_cast<size_t>(slot);
    corridors_[i]->reset(ref, &at.x);
    position[i] = at;
    onMesh[i] = ref != 0;
    velocity[i] = lastVelocity_[i] = desired_[i] = steered_[i] = Vector3(0);
    corners_[i] = 0;
    neighbours_[i] = 0;
    target[i] = Target::None;
    targetRef_[i] = 0;
}

void Crowd::RequestTarget(int slot, dtPolyRef ref, const Vector3& at) {
    const size_t i = static_cast<size_t>(slot);
    target[i] = Target::Requesting;
    targetRef_[i] = ref;
    targetPos_[i] = at;
}

void Crowd::ResetTarget(int slot) {
    const size_t i = static_cast<size_t>(slot);
    target[i] = Target::None;
    targetRef_[i] = 0;
    desired_[i] = Vector3(0);
    corners_[i] = 0;
    dtPathCorridor& c = *corridors_[i];
    c.reset(c.getFirstPoly(), &position[i].x);
}

float Crowd::EstimateRemaining(int slot) const {
    const size_t i = static_cast<size_t>(slot);
    Vector3 prev = position[i];
    float d = 0.0f;
    const int n = corners_[i];
    for (int k = 0; k < n; ++k) {
        const Vector3& c = cornerVerts_[i * kMaxCorners + static_cast<size_t>(k)];
        d += glm::distance(prev, c);
        prev = c;
    }
    if (n == 0 || !(cornerFlags_[i * kMaxCorners + static_cast<size_t>(n - 1)] & DT_STRAIGHTPATH_END)) {
        const float* t = corridors_[i]->getTarget();
        d += glm::distance(prev, Vector3(t[0], t[1], t[2]));
    }
    return d;
}

// ---- the step ----

void Crowd::Update(float dt, dtNavMeshQuery& query, const dtQueryFilter& filter, const CrowdTuning& tuning) {
    if (count_ == 0 || !mesh_) return;
    Workers& workers = Workers::Get();
    if (!PrepareQueries(workers.threads())) return;

    // 1. Neighbour grid from the positions the step starts with.
    BuildGrid();

    // 2. Path requests: serial, a bounded number a step, taking turns in slot order.
    ServePathRequests(query, filter, tuning.plansPerStep);

    // 3. Steering (neighbours, corners of the path, desired velocity, separation and avoidance), then
    // integration: velocity towards the steered one within the acceleration, and the move. Steering reads
    // the velocities the step started with, integration writes the new ones.
    std::swap(velocity, lastVelocity_);
    const size_t n = static_cast<size_t>(count_);
    workers.ParallelFor(n, kGrain, [&](size_t begin, size_t end, int worker) {
        dtNavMeshQuery& q = *queries_[static_cast<size_t>(worker)];
        for (size_t i = begin; i < end; ++i) {
            Steer(i, q, filter, tuning);
            Integrate(i, dt);
        }
    });

    // 4. Collisions: overlapping neighbours pushed apart, each pass reading the one before.
    Vector3* from = next_.data();
    Vector3* to = spare_.data();
    for (int pass = 1; pass < kCollisionIterations; ++pass) {
        workers.ParallelFor(n, kCollideGrain, [&](size_t begin, size_t end, int) {
            for (size_t i = begin; i < end; ++i)
                Collide(i, from, to);
        });
        std::swap(from, to);
    }

    // 5. The last collision pass, then the corridor move: along the mesh surface to the wanted point.
    workers.ParallelFor(n, kGrain, [&](size_t begin, size_t end, int worker) {
        dtNavMeshQuery& q = *queries_[static_cast<size_t>(worker)];
        for (size_t i = begin; i < end; ++i) {
            Collide(i, from, to);
            MoveOnMesh(i, to[i], q, filter);
        }
    });
}

void Crowd::BuildGrid() {
    const size_t n = static_cast<size_t>(count_);
    Workers& workers = Workers::Get();
    // Bounds and the largest radius a block of slots, then over the blocks: min and max come out the same
    // in any order.
    const size_t blocks = (n + kGridBlock - 1) / kGridBlock;
    workers.ParallelFor(blocks, 1, [this, n](size_t begin, size_t end, int) {
        for (size_t b = begin; b < end; ++b) {
            Bounds box;
            for (size_t i = b * kGridBlock, last = std::min(n, i + kGridBlock); i < last; ++i) {
                if (!onMesh[i]) continue;
                box.largest = std::max(box.largest, radius[i]);
                box.minX = std::min(box.minX, position[i].x);
                box.maxX = std::max(box.maxX, position[i].x);
                box.minZ = std::min(box.minZ, position[i].z);
                box.maxZ = std::max(box.maxZ, position[i].z);
            }
            blockBounds_[b] = box;
        }
    });
    Bounds all;
    for (size_t b = 0; b < blocks; ++b) {
        const Bounds& box = blockBounds_[b];
        all.largest = std::max(all.largest, box.largest);
        all.minX = std::min(all.minX, box.minX);
        all.maxX = std::max(all.maxX, box.maxX);
        all.minZ = std::min(all.minZ, box.minZ);
        all.maxZ = std::max(all.maxZ, box.maxZ);
    }
    float minX = all.minX, minZ = all.minZ, maxX = all.maxX, maxZ = all.maxZ;
    if (!(minX <= maxX)) minX = maxX = minZ = maxZ = 0.0f;
    largestRadius_ = all.largest;
    cellSize_ = std::max(2.0f * all.largest, 0.1f);
    // A few agents far apart would need a huge grid: coarser cells keep it near the agent count.
    const double cellLimit = static_cast<double>(cellLimit_);
    for (;;) {
        double w = std::floor((maxX - minX) / cellSize_) + 1.0;
        double h = std::floor((maxZ - minZ) / cellSize_) + 1.0;
        if (w * h <= cellLimit) {
            gridWidth_ = static_cast<int>(w);
            gridHeight_ = static_cast<int>(h);
            break;
        }
        cellSize_ *= 2.0f;
    }
    inverseCell_ = 1.0f / cellSize_;
    gridMinX_ = minX;
    gridMinZ_ = minZ;

    // Counting sort of the slots by cell, slot order kept within a cell: the cells and the scatter on the
    // workers, the count (which gives each slot its place within its cell) in slot order.
    workers.ParallelFor(n, kGridGrain, [this](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i) {
            if (!onMesh[i]) {
                cellOf_[i] = -1;
                continue;
            }
            int cx =
                std::clamp(static_cast<int>((position[i].x - gridMinX_) * inverseCell_), 0, gridWidth_ - 1);
            int cz =
                std::clamp(static_cast<int>((position[i].z - gridMinZ_) * inverseCell_), 0, gridHeight_ - 1);
            cellOf_[i] = cz * gridWidth_ + cx;
        }
    });
    const size_t cells = static_cast<size_t>(gridWidth_) * static_cast<size_t>(gridHeight_);
    std::fill(cellStart_.begin(), cellStart_.begin() + static_cast<std::ptrdiff_t>(cells + 1), 0);
    for (size_t i = 0; i < n; ++i)
        if (const int c = cellOf_[i]; c >= 0) slotRank_[i] = cellStart_[static_cast<size_t>(c) + 1]++;
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    workers.ParallelFor(n, kGridGrain, [this](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i) {
            const int c = cellOf_[i];
            if (c < 0) continue;
            const Vector3& p = position[i];
            grid_[static_cast<size_t>(cellStart_[static_cast<size_t>(c)] + slotRank_[i])] = {
                p.x, p.y, p.z, static_cast<int>(i)};
        }
    });
}

void Crowd::ServePathRequests(dtNavMeshQuery& query, const dtQueryFilter& filter, int budget) {
    const size_t n = static_cast<size_t>(count_);
    size_t i = planCursor_ < n ? planCursor_ : 0;
    for (size_t seen = 0; seen < n && budget > 0; ++seen, i = (i + 1 == n ? 0 : i + 1)) {
        if (target[i] != Target::Requesting) continue;
        --budget;
        planCursor_ = i + 1 == n ? 0 : i + 1;
        dtPathCorridor& c = *corridors_[i];
        if (!onMesh[i]) {
            target[i] = Target::Failed;
            continue;
        }
        dtPolyRef path[kMaxPath];
        int count = 0;
        dtStatus status = query.findPath(c.getFirstPoly(), targetRef_[i], c.getPos(), &targetPos_[i].x,
                                         &filter, path, &count, kMaxPath);
        if (dtStatusFailed(status) || count == 0) {
            target[i] = Target::Failed;
            continue;
        }
        // A partial path ends at the point of its last polygon nearest the target.
        Vector3 end = targetPos_[i];
        if (path[count - 1] != targetRef_[i])
            query.closestPointOnPoly(path[count - 1], &targetPos_[i].x, &end.x, nullptr);
        c.setCorridor(&end.x, path, count);
        target[i] = Target::Valid;
    }
}

void Crowd::FindNeighbours(size_t i, float range) {
    const Vector3 p = position[i];
    const float h = height[i];
    const float rangeSq = range * range;
    int* out = &neighbourSlots_[i * kMaxNeighbours];
    float dist[kMaxNeighbours];
    int found = 0;
    const int x0 = std::max(0, static_cast<int>((p.x - range - gridMinX_) * inverseCell_));
    const int x1 = std::min(gridWidth_ - 1, static_cast<int>((p.x + range - gridMinX_) * inverseCell_));
    const int z0 = std::max(0, static_cast<int>((p.z - range - gridMinZ_) * inverseCell_));
    const int z1 = std::min(gridHeight_ - 1, static_cast<int>((p.z + range - gridMinZ_) * inverseCell_));
    // The cells x0..x1 of a row lie next to each other in the sorted grid: one run a row.
    for (int z = z0; z <= z1; ++z) {
        const size_t row = static_cast<size_t>(z) * static_cast<size_t>(gridWidth_);
        const GridEntry* e = grid_.data() + cellStart_[row + static_cast<size_t>(x0)];
        const GridEntry* last = grid_.data() + cellStart_[row + static_cast<size_t>(x1) + 1];
        for (; e < last; ++e) {
            const float dx = e->x - p.x, dy = e->y - p.y, dz = e->z - p.z;
            const float sq = dx * dx + dz * dz;
            if (sq > rangeSq || dy >= h || dy <= -h) continue;
            const int j = e->slot;
            if (static_cast<size_t>(j) == i) continue;
            // Keep the nearest, sorted; ties keep grid order, which is fixed by position and slot.
            int at = found < kMaxNeighbours ? found : kMaxNeighbours;
            while (at > 0 && sq < dist[at - 1])
                --at;
            if (at >= kMaxNeighbours) continue;
            const int top = std::min(found, kMaxNeighbours - 1);
            for (int m = top; m > at; --m) {
                dist[m] = dist[m - 1];
                out[m] = out[m - 1];
            }
            dist[at] = sq;
            out[at] = j;
            if (found < kMaxNeighbours) ++found;
        }
    }
    neighbours_[i] = static_cast<uint8_t>(found);
}

void Crowd::Steer(size_t i, dtNavMeshQuery& query, const dtQueryFilter& filter, const CrowdTuning& tuning) {
    desired_[i] = steered_[i] = Vector3(0);
    if (!onMesh[i]) {
        neighbours_[i] = 0;
        return;
    }
    const float range = radius[i] * tuning.collisionQueryFactor;
    const float speed = maxSpeed[i];
    // A standing agent only needs the neighbours it could overlap.
    FindNeighbours(i, speed > 0.0f ? range : radius[i] + largestRadius_);

    // Corners are kept fresh for every agent with a path: its remaining distance is read from them.
    if (target[i] == Target::Valid || target[i] == Target::Requesting) {
        int n = corridors_[i]->findCorners(&cornerVerts_[i * kMaxCorners].x, &cornerFlags_[i * kMaxCorners],
                                           &cornerPolys_[i * kMaxCorners], kMaxCorners, &query, &filter);
        corners_[i] = static_cast<uint8_t>(n);
    } else {
        corners_[i] = 0;
    }
    const int nc = corners_[i];
    // A standing agent (stopped, arrived, no path) takes part in collisions only.
    if (speed <= 0.0f || nc == 0) return;

    // Towards the first corner, bent towards the second so that turns are cut.
    const Vector3 p = position[i];
    const Vector3* corner = &cornerVerts_[i * kMaxCorners];
    Vector3 d0 = corner[0] - p, d1 = corner[std::min(1, nc - 1)] - p;
    d0.y = d1.y = 0.0f;
    const float len0 = LengthXZ(d0), len1 = LengthXZ(d1);
    if (len1 > 0.001f) d1 /= len1;
    Vector3 dir(d0.x - d1.x * len0 * 0.5f, 0.0f, d0.z - d1.z * len0 * 0.5f);
    const float dirLen = LengthXZ(dir);
    if (dirLen < 1e-6f) return;
    dir /= dirLen;
    // Slow down within two radii of the path's end.
    const float slowDown = radius[i] * 2.0f;
    float toGoal = slowDown;
    if (cornerFlags_[i * kMaxCorners + static_cast<size_t>(nc - 1)] & DT_STRAIGHTPATH_END)
        toGoal = std::min(LengthXZ(corner[nc - 1] - p), slowDown);
    Vector3 dvel = dir * (speed * toGoal / slowDown);
    desired_[i] = dvel;

    const int* neis = &neighbourSlots_[i * kMaxNeighbours];
    const int nn = neighbours_[i];
    // Separation: away from each neighbour within the query range, more the closer it is.
    if (tuning.separationWeight > 0.0f && nn > 0) {
        Vector3 disp(0);
        float w = 0.0f;
        const float invRange = 1.0f / range;
        for (int k = 0; k < nn; ++k) {
            Vector3 diff = p - position[static_cast<size_t>(neis[k])];
            diff.y = 0.0f;
            const float sq = diff.x * diff.x + diff.z * diff.z;
            if (sq < 1e-5f || sq > range * range) continue;
            const float dist = std::sqrt(sq);
            const float weight = tuning.separationWeight * (1.0f - (dist * invRange) * (dist * invRange));
            disp += diff * (weight / dist);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            dvel += disp * (1.0f / w);
            const float sq = dvel.x * dvel.x + dvel.z * dvel.z;
            if (sq > speed * speed) dvel *= speed / std::sqrt(sq);
        }
    }

    // Avoidance: the neighbour met soonest on the present course, passed on the side away from it.
    if (tuning.avoidance && nn > 0) {
        float soonest = kAvoidHorizon;
        Vector3 miss(0), course(0);
        bool threat = false;
        for (int k = 0; k < nn; ++k) {
            const size_t j = static_cast<size_t>(neis[k]);
            Vector3 d = position[j] - p;
            Vector3 rel = dvel - lastVelocity_[j];
            d.y = rel.y = 0.0f;
            const float a = rel.x * rel.x + rel.z * rel.z;
            const float b = d.x * rel.x + d.z * rel.z;
            if (a < 1e-6f || b <= 0.0f) continue;
            const float t = b / a;
            if (t >= soonest) continue;
            const Vector3 c = d - rel * t; // where the neighbour is relative to us when closest
            const float reach = radius[i] + radius[j];
            if (c.x * c.x + c.z * c.z >= reach * reach) continue;
            soonest = t;
            miss = c;
            course = rel;
            threat = true;
        }
        if (threat) {
            Vector3 side(-miss.x, 0.0f, -miss.z);
            float len = LengthXZ(side);
            if (len < 1e-4f) { // dead ahead: pass on the right
                side = Vector3(course.z, 0.0f, -course.x);
                len = LengthXZ(side);
            }
            dvel += side * (speed * (1.0f - soonest / kAvoidHorizon) / len);
            const float sq = dvel.x * dvel.x + dvel.z * dvel.z;
            if (sq > speed * speed) dvel *= speed / std::sqrt(sq);
        }
    }
    steered_[i] = dvel;
}

void Crowd::Integrate(size_t i, float dt) {
    next_[i] = position[i];
    velocity[i] = Vector3(0);
    if (!onMesh[i]) return;
    Vector3 dv = steered_[i] - lastVelocity_[i];
    const float ds = glm::length(dv);
    const float most = maxAcceleration[i] * dt;
    if (ds > most) dv *= most / ds;
    Vector3 v = lastVelocity_[i] + dv;
    if (glm::length(v) > 0.0001f) {
        next_[i] += v * dt;
        velocity[i] = v;
    }
}

void Crowd::Collide(size_t i, const Vector3* from, Vector3* to) const {
    to[i] = from[i];
    if (!onMesh[i]) return;
    const int* neis = &neighbourSlots_[i * kMaxNeighbours];
    const int nn = neighbours_[i];
    Vector3 disp(0);
    float w = 0.0f;
    for (int k = 0; k < nn; ++k) {
        const size_t j = static_cast<size_t>(neis[k]);
        Vector3 diff = from[i] - from[j];
        diff.y = 0.0f;
        const float reach = radius[i] + radius[j];
        const float sq = diff.x * diff.x + diff.z * diff.z;
        if (sq > reach * reach) continue;
        const float dist = std::sqrt(sq);
        float push;
        if (dist < 0.0001f) {
            // On top of each other: the two part sideways to their courses, in opposite directions.
            const Vector3& v = desired_[i];
            diff = i > j ? Vector3(-v.z, 0, v.x) : Vector3(v.z, 0, -v.x);
            if (diff.x == 0.0f && diff.z == 0.0f) diff = Vector3(i > j ? 1.0f : -1.0f, 0, 0);
            push = 0.01f;
        } else {
            push = (reach - dist) / dist * 0.5f * kCollisionResolve;
        }
        disp += diff * push;
        w += 1.0f;
    }
    if (w > 0.0001f) to[i] += disp * (1.0f / w);
}

void Crowd::MoveOnMesh(size_t i, const Vector3& wanted, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    if (!onMesh[i] || wanted == position[i]) return;
    dtPathCorridor& c = *corridors_[i];
    c.movePosition(&wanted.x, &query, &filter);
    const float* p = c.getPos();
    position[i] = Vector3(p[0], p[1], p[2]);
    if (target[i] == Target::None || target[i] == Target::Failed) c.reset(c.getFirstPoly(), p);
}

} // namespace engine
