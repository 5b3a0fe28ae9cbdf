#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/core/Math.h"

class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;

namespace engine {

// Tuning the crowd reads each step.
struct CrowdTuning {
    float collisionQueryFactor = 4.0f; // neighbours are looked for within radius × this
    float separationWeight = 2.0f;
    bool avoidance = true; // steer aside from neighbours on a collision course
    int plansPerStep = 8;  // path requests served a step; the rest wait their turn in slot order
};

// The agents of the navigation step in flat arrays, one slot an agent (the slot is the agent's index in
// the navigation system's list). Paths come from the mesh through a corridor an agent; neighbours come
// from a uniform grid rebuilt every step. Each parallel phase reads the state the phase before left and
// writes only its own slot, so the result does not depend on the number of worker threads.
class Crowd {
  public:
    enum class Target : uint8_t { None, Requesting, Valid, Failed };
    static constexpr int kMaxCorners = 4;
    static constexpr int kMaxNeighbours = 6;
    static constexpr int kMaxPath = 256;

    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Empties the crowd for `mesh` and makes room for `capacity` agents; false when out of memory.
    bool Reset(const dtNavMesh* mesh, int capacity);
    int size() const { return count_; }
    int capacity() const { return capacity_; }
    // A new slot at `position`, off the mesh until placed; the arrays double when full.
    int Add(const Vector3& position);
    // The last slot moves into `slot`.
    void Remove(int slot);
    // Puts the slot on the mesh at the polygon `ref` (0: off the mesh) and drops its target and motion.
    void Place(int slot, dtPolyRef ref, const Vector3& position);
    void RequestTarget(int slot, dtPolyRef ref, const Vector3& position);
    void ResetTarget(int slot);

    // One navigation step; `query` serves the path requests, on the calling thread.
    void Update(float dt, dtNavMeshQuery& query, const dtQueryFilter& filter, const CrowdTuning& tuning);
    // Makes a query object for each of `threads` workers; false when out of memory. Calling thread only.
    bool PrepareQueries(int threads);
    // Worker `worker`'s query object (its small node pool only), or null when none was made for it.
    dtNavMeshQuery* workerQuery(int worker) const {
        return static_cast<size_t>(worker) < queries_.size() ? queries_[static_cast<size_t>(worker)].get()
                                                             : nullptr;
    }

    dtPathCorridor& corridor(int slot) { return *corridors_[static_cast<size_t>(slot)]; }
    const dtPathCorridor& corridor(int slot) const { return *corridors_[static_cast<size_t>(slot)]; }
    // Path length from the agent through the corners of the last step to the corridor's end.
    float EstimateRemaining(int slot) const;

    // ---- per slot; the navigation system writes the shape and speed cap before each step ----
    std::vector<Vector3> position, velocity;
    std::vector<float> radius, height, maxSpeed, maxAcceleration;
    std::vector<uint8_t> onMesh;
    std::vector<Target> target;

  private:
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;

    void Grow(int capacity);
    void MoveSlot(size_t from, size_t to);

    void BuildGrid();
    void ServePathRequests(dtNavMeshQuery& query, const dtQueryFilter& filter, int budget);
    void FindNeighbours(size_t i, float range);
    void Steer(size_t i, dtNavMeshQuery& query, const dtQueryFilter& filter, const CrowdTuning& tuning);
    void Integrate(size_t i, float dt);
    void Collide(size_t i, const Vector3* from, Vector3* to) const;
    void MoveOnMesh(size_t i, const Vector3& wanted, dtNavMeshQuery& query, const dtQueryFilter& filter);

    const dtNavMesh* mesh_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    size_t planCursor_ = 0; // the slot the next step's path requests start from

    std::vector<std::unique_ptr<dtPathCorridor>> corridors_;
    std::vector<dtPolyRef> targetRef_;
    std::vector<Vector3> targetPos_;
    std::vector<Vector3> lastVelocity_;      // the velocities the step started with
    std::vector<Vector3> desired_, steered_; // velocity wanted along the path, and after avoidance
    std::vector<Vector3> next_, spare_;      // positions within the step, before the corridor move
    std::vector<uint8_t> corners_;
    std::vector<Vector3> cornerVerts_; // kMaxCorners a slot
    std::vector<uint8_t> cornerFlags_;
    std::vector<dtPolyRef> cornerPolys_;
    std::vector<uint8_t> neighbours_;
    std::vector<int> neighbourSlots_; // kMaxNeighbours a slot

    // The neighbour grid: the agents of cell c are grid_[cellStart_[c] .. cellStart_[c + 1]), in slot
    // order, each with a copy of its position so that a cell is read in one run.
    struct GridEntry {
        float x, y, z;
        int slot;
    };
    struct Bounds {
        float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY, largest = 0;
    };
    float gridMinX_ = 0, gridMinZ_ = 0, cellSize_ = 1, inverseCell_ = 1, largestRadius_ = 0;
    int gridWidth_ = 0, gridHeight_ = 0;
    size_t cellLimit_ = 0; // the grid never has more cells
    std::vector<int> cellOf_, cellStart_;
    std::vector<int> slotRank_; // a slot's place within its cell
    std::vector<Bounds> blockBounds_;
    std::vector<GridEntry> grid_;

    std::vector<QueryPtr> queries_; // one a worker thread
};

} // namespace engine
