#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavMeshBuilder.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshGround;
class NavMeshObstacle;

// Counters for tests, tools and benchmarks.
struct NavigationStats {
    uint64_t bakes = 0;
    uint64_t reusedBakes = 0;  // bakes of the same geometry and settings as the mesh in use, which is kept
    uint64_t pathRequests = 0; // full path plans asked of the crowd
    uint64_t targetAdjustments = 0; // destinations that moved the end of the current path instead
    uint64_t crowdRebuilds = 0;
    int crowdCapacity = 0; // agents the crowd holds before it grows
    float lastBakeMilliseconds = 0;
};

// Tuning of the crowd; takes effect at the next bake or crowd rebuild.
struct CrowdSettings {
    int initialCapacity = 256;         // agents; the crowd doubles whenever it is full
    float maxAgentRadius = 1.0f;       // world units; the widest agent the scene expects
    float collisionQueryFactor = 4.0f; // neighbours are looked for within radius × this
    int avoidanceQuality = 1;          // 0 separation only, above it also steering off collision courses
    int plansPerStep = 8;              // path plans a navigation step; the rest wait their turn
    // A new destination is re-planned when it lies further than max(replanMinDistance,
    // replanFraction × its distance from the agent) from the last planned one.
    float replanFraction = 0.25f;
    float replanMinDistance = 1.0f; // world units
};

// The navigation module's part of the frame: owns the baked mesh and the crowd of agents. Grounds and
// obstacles register themselves; after a change to them (enabled, disabled, moved, reshaped) the mesh is
// re-baked at the first navigation step in which they are still, and at least every half second while
// they keep changing. A scene load bakes at once and sizes the crowd for the scene's agents.
class NavigationSystem final : public System {
  public:
    static NavigationSystem& Get();

    void NavigationStep(float delta) override;
    void SceneLoaded() override;

    // Bakes from every enabled ground and obstacle; false (with one logged line when there was ground)
    // when no mesh results. Agents are placed on the new mesh and re-plan their destinations.
    bool Bake();
    void Clear();
    bool baked() const { return mesh_ != nullptr; }
    dtNavMesh* mesh() const { return mesh_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& filter() const { return *filter_; }

    NavMeshBuildSettings& buildSettings() { return build_; }
    CrowdSettings& crowdSettings() { return crowdSettings_; }
    const NavigationStats& stats() const;
    void ResetStats();
    size_t agentCount() const { return agents_.size(); }

    // ---- used by the module's components ----
    void AddGround(NavMeshGround& ground);
    void RemoveGround(NavMeshGround& ground);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void MarkDirty() { dirty_ = changed_ = true; }

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // SetDestination and ResetPath may run on a worker of a parallel phase, for that thread's own agents.
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    void ApplyShape(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const; // on a worker too, as SetDestination
    bool Placed(const NavMeshAgent& agent) const;             // in the crowd, which stands on a mesh
    bool OnMesh(const NavMeshAgent& agent) const;
    Crowd::Target TargetState(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;
    // Nearest point of the mesh within the half extents; false when there is none.
    bool FindNearest(const Vector3& point, const Vector3& halfExtents, Vector3& out) const;

  private:
    NavigationSystem();
    ~NavigationSystem() override;

    struct Marker {
        const Component* component;
        uint64_t seenVersion;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    // What an agent's operations count, one a worker thread, summed into stats_ when they are read.
    struct alignas(64) WorkerCounts {
        uint64_t pathRequests = 0;
        uint64_t targetAdjustments = 0;
    };
    class WorkerPart;

    void DropCrowd();
    void RebuildCrowd(int capacity);
    void PrepareWorkers();
    void Place(NavMeshAgent& agent);
    bool Plan(WorkerPart& part, NavMeshAgent& agent, const Vector3& target);
    void AdjustTarget(WorkerPart& part, NavMeshAgent& agent);
    void Relocate(WorkerPart& part, NavMeshAgent& agent, const Vector3& position);
    void NoticeTransform(NavMeshAgent& agent);
    void PrepareAgent(NavMeshAgent& agent);
    void WriteBack(NavMeshAgent& agent, float delta);
    bool MarkersMoved(); // since the last step

    NavMeshBuildSettings build_;
    CrowdSettings crowdSettings_;
    mutable NavigationStats stats_;
    std::vector<WorkerCounts> workerCounts_;
    // A thread beyond the prepared workers (the thread count rose since the last step) uses the system's
    // own query and these counts, one at a time.
    WorkerCounts spareCounts_;
    std::mutex spareMutex_;
    NavMeshPtr mesh_;
    // What mesh_ was built from: a scene loaded again bakes the same and keeps the mesh.
    NavMeshBuildInput meshInput_;
    NavMeshBuildSettings meshSettings_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    Crowd crowd_;
    bool crowdReady_ = false; // the crowd holds every agent, on the present mesh
    bool dirty_ = false;      // the mesh no longer matches the markers
    bool changed_ = false;    // a marker changed since the last step
    float sinceBake_ = 0;     // seconds
    std::vector<NavMeshAgent*> agents_;
    // 1 for an agent under a parent, a step's list: reading or moving it catches up its ancestors, which
    // other agents may share, so it is read and written back on the calling thread.
    std::vector<uint8_t> nested_;
    std::vector<Marker> grounds_;
    std::vector<Marker> obstacles_;
};

// Registers the navigation system with the world once; further calls do nothing.
void InstallNavigation();

} // namespace engine
