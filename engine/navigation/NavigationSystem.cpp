/*
 * Bakes a navigation mesh from the registered grounds and obstacles and moves a crowd of agents
 * over it. Each step looks for marker changes, rebakes if needed, copies agent state into the
 * crowd, updates the crowd and writes positions and facings back to the transforms. An agent's
 * slot_ indexes both agents_ and the crowd's arrays, so adding and removing must keep the two in
 * the same order. The query and the crowd work on the mesh, so both are dropped before it is
 * replaced and made again after it.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
constexpr size_t kAgentGrain = 64;      // agents: the smallest range of reading and writing back
constexpr float kRebakeInterval = 0.5f; // seconds between bakes while markers keep changing
// Closer than this to the end of its path an agent counts as arrived (world units).
constexpr float kArrived = 0.05f;
// How far from the mesh a destination may lie, tried small first, then wide (a castle's carved middle).
constexpr float kNearExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr float kWideExtents[3] = {32.0f, 16.0f, 32.0f};

// Relies on x, y and z lying next to each other as floats; the code that lets Detour write through
// &nearest.x does too.
const float* Ptr(const Vector3& v) {
    return &v.x;
}
Vector3 Vec(const float* p) {
    return {p[0], p[1], p[2]};
}

// Degrees about the y axis: +z is 0 and +x is 90. A forward pointing straight up or down has no
// heading and gives 0.
float YawOf(const Vector3& forward) {
    if (forward.x == 0.0f && forward.z == 0.0f) return 0.0f;
    return std::atan2(forward.x, forward.z) * math::kRad2Deg;
}

} // namespace

// Detour allocates queries with its own allocator, so they must go back through its matching free
// function.
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

// The calling thread's query object and counters: its worker's own, so that agents of one phase plan side by
// side. Queries keep no state between calls, so which object serves a call never changes its result.
class NavigationSystem::WorkerPart {
  public:
    explicit WorkerPart(NavigationSystem& nav) {
        const int worker = Workers::CurrentWorker();
        own_ = nav.crowd_.workerQuery(worker);
        if (own_ && static_cast<size_t>(worker) < nav.workerCounts_.size()) {
            counts_ = &nav.workerCounts_[static_cast<size_t>(worker)];
            return;
        }
        // Threads without a query of their own share one, and the lock lasts as long as this
        // object. Code that holds a part therefore passes it on instead of making a second: the
        // mutex is not recursive, and the same thread would wait for itself.
        lock_ = std::unique_lock(nav.spareMutex_);
        own_ = nav.query_.get();
        counts_ = &nav.spareCounts_;
    }
    dtNavMeshQuery& query() const { return *own_; }
    WorkerCounts& counts() const { return *counts_; }

  private:
    dtNavMeshQuery* own_ = nullptr;
    WorkerCounts* counts_ = nullptr;
    std::unique_lock<std::mutex> lock_;
};

NavigationSystem::NavigationSystem() : filter_(std::make_unique<dtQueryFilter>()) {}
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Get() {
    static NavigationSystem system;
    return system;
}

void InstallNavigation() {
    // Each marker calls this when enabled; the flag keeps the system from being added to the world
    // more than once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::Get().AddSystem(&NavigationSystem::Get());
}

void NavigationSystem::ResetStats() {
    // The capacity describes the crowd as it is now, not something counted since the last reset,
    // so it survives.
    int capacity = stats_.crowdCapacity;
    stats_ = {};
    stats_.crowdCapacity = capacity;
    std::fill(workerCounts_.begin(), workerCounts_.end(), WorkerCounts{});
    spareCounts_ = {};
}

const NavigationStats& NavigationSystem::stats() const {
    // The totals start again from the spare counters on each call, so asking twice does not count
    // the workers twice.
    stats_.pathRequests = spareCounts_.pathRequests;
    stats_.targetAdjustments = spareCounts_.targetAdjustments;
    for (const WorkerCounts& c : workerCounts_) {
        stats_.pathRequests += c.pathRequests;
        stats_.targetAdjustments += c.targetAdjustments;
    }
    return stats_;
}

// Must run before a parallel phase, not during one: a WorkerPart keeps a pointer into
// workerCounts_, which a resize would leave dangling. If the queries cannot be made the crowd is
// marked not ready, so callers have to test crowdReady_ again.
void NavigationSystem::PrepareWorkers() {
    const int threads = Workers::Get().threads();
    if (workerCounts_.size() < static_cast<size_t>(threads))
        workerCounts_.resize(static_cast<size_t>(threads));
    if (crowdReady_ && !crowd_.PrepareQueries(threads)) {
        Log::Error("Navigation crowd: out of memory for the workers' queries");
        crowdReady_ = false;
    }
}

// ---- baking ----

void NavigationSystem::SceneLoaded() {
    Bake();
}

// Gathers the markers, then reuses or rebuilds the mesh, then makes the query and crowd anew in
// either case. True means that agents can move; on false there may be no mesh at all.
bool NavigationSystem::Bake() {
    dirty_ = changed_ = false;
    sinceBake_ = 0;
    NavMeshBuildInput input;
    bool anyGround = false;
    for (Marker& m : grounds_) {
        auto* g = static_cast<const NavMeshGround*>(m.component);
        // Noting the version that was baked keeps MarkersMoved from reporting the same move again
        // and causing a second bake.
        m.seenVersion = g->transform().version();
        g->Collect(input);
        anyGround = true;
    }
    for (Marker& m : obstacles_) {
        auto* o = static_cast<const NavMeshObstacle*>(m.component);
        m.seenVersion = o->transform().version();
        o->Collect(input);
    }
    // Both refer to the mesh, which may be freed below, so they have to go first.
    DropCrowd();
    query_.reset();
    // The comparison is exact and includes the order in which shapes were collected. A marker
    // moved away and back between two bakes costs no voxel work.
    if (mesh_ && input == meshInput_ && build_ == meshSettings_) {
        ++stats_.reusedBakes;
    } else {
        // The old mesh goes first, so that a bake does not hold two.
        mesh_.reset();
        auto start = std::chrono::steady_clock::now();
        std::string error;
        mesh_ = BuildNavMesh(input, build_, error);
        stats_.lastBakeMilliseconds =
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++stats_.bakes;
        // Kept even when the bake failed. That cannot lead to a false reuse, because the test
        // above also needs a mesh, so the same input is tried again.
        meshInput_ = std::move(input);
        meshSettings_ = build_;
        if (!mesh_) {
            // A scene without ground has nothing to bake, so that failure is not logged.
            if (anyGround) Log::Error("Navigation mesh not baked: " + error);
            return false;
        }
    }
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        Log::Error("Navigation mesh not baked: out of memory for its query");
        query_.reset();
        // The mesh is dropped along with its query, so the next bake starts over instead of
        // reusing it.
        mesh_.reset();
        return false;
    }
    // Pools are sized for the scene's agents with room to spare, so a battle rarely grows them.
    int wanted = std::max(crowdSettings_.initialCapacity, static_cast<int>(agents_.size()) * 2);
    // Rounded up to a power of two: 100 agents with an initial capacity of 64 want 200 and get
    // 256.
    RebuildCrowd(static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(wanted, 1)))));
    return crowdReady_;
}

// The agents stay registered and keep their slots, but count as not placed until a later bake
// makes a new crowd.
void NavigationSystem::Clear() {
    DropCrowd();
    query_.reset();
    mesh_.reset();
    dirty_ = changed_ = false;
}

bool NavigationSystem::MarkersMoved() {
    bool moved = false;
    for (std::vector<Marker>* list : {&grounds_, &obstacles_})
        for (Marker& m : *list) {
            uint64_t v = m.component->transform().version();
            // No early return here: each marker's version has to be noted in this pass, or the
            // remaining ones would report their old moves on later steps and put off the bake.
            if (v != m.seenVersion) moved = true;
            m.seenVersion = v;
        }
    return moved;
}

void NavigationSystem::AddGround(NavMeshGround& ground) {
    // Starting from the current version means the new marker does not also count as moved;
    // MarkDirty alone asks for the bake.
    grounds_.push_back({&ground, ground.transform().version()});
    MarkDirty();
}

void NavigationSystem::RemoveGround(NavMeshGround& ground) {
    auto before = grounds_.size();
    std::erase_if(grounds_, [&](const Marker& m) { return m.component == &ground; });
    // Removing a marker that was not registered leaves the mesh as it is.
    if (grounds_.size() != before) MarkDirty();
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    obstacles_.push_back({&obstacle, obstacle.transform().version()});
    MarkDirty();
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    auto before = obstacles_.size();
    std::erase_if(obstacles_, [&](const Marker& m) { return m.component == &obstacle; });
    if (obstacles_.size() != before) MarkDirty();
}

bool NavigationSystem::FindNearest(const Vector3& point, const Vector3& halfExtents, Vector3& out) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    // The search can succeed without finding a polygon in the box, so the reference is tested as
    // well. `out` is left untouched on false.
    if (dtStatusFailed(query_->findNearestPoly(Ptr(point), Ptr(halfExtents), filter_.get(), &ref, nearest)) ||
        !ref)
        return false;
    out = Vec(nearest);
    return true;
}

// ---- the crowd ----

bool NavigationSystem::Placed(const NavMeshAgent& agent) const {
    // Both tests are needed: an agent has a slot as soon as it is added, even while there is no
    // crowd.
    return crowdReady_ && agent.slot_ >= 0;
}

bool NavigationSystem::OnMesh(const NavMeshAgent& agent) const {
    return Placed(agent) && crowd_.onMesh[static_cast<size_t>(agent.slot_)];
}

Crowd::Target NavigationSystem::TargetState(const NavMeshAgent& agent) const {
    return Placed(agent) ? crowd_.target[static_cast<size_t>(agent.slot_)] : Crowd::Target::None;
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    return OnMesh(agent) ? crowd_.velocity[static_cast<size_t>(agent.slot_)] : Vector3(0);
}

void NavigationSystem::DropCrowd() {
    crowdReady_ = false;
    crowd_.Reset(nullptr, 0);
}

void NavigationSystem::RebuildCrowd(int capacity) {
    // There must be room for the agents already registered, however small the requested capacity.
    capacity = std::max(capacity, static_cast<int>(agents_.size()));
    if (!crowd_.Reset(mesh_.get(), capacity)) {
        Log::Error("Navigation crowd of " + std::to_string(capacity) + " agents could not be made");
        crowdReady_ = false;
        return;
    }
    crowdReady_ = true;
    ++stats_.crowdRebuilds;
    stats_.crowdCapacity = crowd_.capacity();
    PrepareWorkers();
    // Goes through agents_ in slot order, so that the slots the emptied crowd hands out match the
    // ones the agents already hold.
    for (NavMeshAgent* a : agents_)
        Place(*a);
}

// The scale is stored before ApplyShape, which reads it. writtenPosition_ keeps the transform's
// own position, so if Relocate snaps the agent to the mesh, WriteBack sees a difference and moves
// the transform there on the next step.
void NavigationSystem::Place(NavMeshAgent& agent) {
    Transform& t = *agent.transform_;
    Vector3 s = t.lossyScale();
    agent.scaleX_ = std::fabs(s.x);
    agent.scaleY_ = std::fabs(s.y);
    Vector3 pos = t.position();
    [[maybe_unused]] int slot = crowd_.Add(pos);
    stats_.crowdCapacity = crowd_.capacity();
    ApplyShape(agent);
    agent.writtenPosition_ = pos;
    agent.seenVersion_ = t.version();
    agent.yaw_ = YawOf(t.forward());
    WorkerPart part(*this);
    Relocate(part, agent, pos);
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    // Adding an agent twice does nothing. Without a crowd it just waits in the list, and the next
    // successful bake places it.
    if (agent.slot_ >= 0) return;
    agent.transform_ = &agent.transform();
    agent.slot_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    if (crowdReady_) Place(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent.slot_ < 0) return;
    size_t slot = static_cast<size_t>(agent.slot_);
    if (crowdReady_) crowd_.Remove(agent.slot_);
    // The last agent fills the gap: removing slot 1 of four moves the agent in slot 3 to slot 1,
    // and the crowd must move its data in the same way. When the agent is itself the last, these
    // lines write its own slot back, so slot_ = -1 has to come after them.
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = static_cast<int>(slot);
    agents_.pop_back();
    agent.slot_ = -1;
    agent.hasDestination_ = false;
    agent.adjustPending_ = false;
    agent.isStopped_ = false;
}

void NavigationSystem::ApplyShape(NavMeshAgent& agent) {
    if (!Placed(agent)) return;
    size_t s = static_cast<size_t>(agent.slot_);
    // The radius follows the x scale and the height the y scale. The floor keeps an agent scaled
    // to zero from having no size.
    crowd_.radius[s] = std::max(agent.radius_ * agent.scaleX_, 0.01f);
    crowd_.height[s] = std::max(agent.height_ * agent.scaleY_, 0.01f);
    crowd_.maxAcceleration[s] = agent.acceleration_;
}

// The request is only marked in the agent's slot; the crowd serves the marked slots in slot order.
bool NavigationSystem::Plan(WorkerPart& part, NavMeshAgent& agent, const Vector3& target) {
    dtPolyRef ref = 0;
    Vector3 nearest;
    dtNavMeshQuery& query = part.query();
    // The status is not looked at: a reference of 0 means that nothing was found. The wide box is
    // tried after the near one so that a target beside the mesh does not pay for the larger
    // search.
    query.findNearestPoly(Ptr(target), kNearExtents, filter_.get(), &ref, &nearest.x);
    if (!ref) query.findNearestPoly(Ptr(target), kWideExtents, filter_.get(), &ref, &nearest.x);
    if (!ref) return false;
    crowd_.RequestTarget(agent.slot_, ref, nearest);
    // Stores the point asked for, not the nearest one on the mesh, since SetDestination measures
    // how far the target has drifted from it. A false return above leaves the earlier plan as it
    // was.
    agent.plannedTarget_ = target;
    agent.adjustPending_ = false;
    ++part.counts().pathRequests;
    return true;
}

void NavigationSystem::AdjustTarget(WorkerPart& part, NavMeshAgent& agent) {
    // Cleared before the attempt, so an adjustment that fails is not repeated on each step. The
    // corridor's end is moved along the mesh without a new path search.
    agent.adjustPending_ = false;
    if (!crowd_.corridor(agent.slot_)
             .moveTargetPosition(Ptr(agent.destination_), &part.query(), filter_.get()))
        return;
    ++part.counts().targetAdjustments;
}

// The agent must already have a slot in a ready crowd; its state is read without a check. A target
// that moves a little bends the present path, and a larger move plans a new one.
bool NavigationSystem::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    WorkerPart part(*this);
    const size_t s = static_cast<size_t>(agent.slot_);
    const Crowd::Target state = crowd_.target[s];
    const bool valid = state == Crowd::Target::Valid;
    if (agent.hasDestination_ && (valid || state == Crowd::Target::Requesting)) {
        // The allowance shrinks as the agent closes in, so a target that slipped behind a wall while the
        // agent was far away is re-planned before the agent arrives at the wrong side.
        float reach = std::max(crowdSettings_.replanMinDistance,
                               crowdSettings_.replanFraction * math::Distance(crowd_.position[s], target));
        // With a fraction of 0.1 and a minimum of 1, an agent 50 away accepts 5 units of drift,
        // and one 5 away accepts 1. Drift is measured from the planned target rather than the last
        // destination, so many small moves add up and in the end force a new plan.
        if (math::SqrDistance(target, agent.plannedTarget_) <= reach * reach) {
            if (target != agent.destination_) {
                agent.destination_ = target;
                // A request still waiting has no finished path to bend, so the change is
                // remembered and PrepareAgent applies it once the path is valid.
                if (valid)
                    AdjustTarget(part, agent);
                else
                    agent.adjustPending_ = true;
            }
            return true;
        }
    }
    // If no mesh lies near the target, the agent keeps its former destination and path.
    if (!Plan(part, agent, target)) return false;
    agent.destination_ = target;
    agent.hasDestination_ = true;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    crowd_.ResetTarget(agent.slot_);
    agent.hasDestination_ = false;
    agent.adjustPending_ = false;
}

void NavigationSystem::Relocate(WorkerPart& part, NavMeshAgent& agent, const Vector3& position) {
    dtPolyRef ref = 0;
    Vector3 nearest;
    part.query().findNearestPoly(Ptr(position), kNearExtents, filter_.get(), &ref, &nearest.x);
    // Without a polygon nearby, the agent is stored off the mesh at the raw position.
    crowd_.Place(agent.slot_, ref, ref ? nearest : position);
    // An agent off the mesh keeps its destination, so the path is planned again when it is next
    // set down on the mesh. Once on it, a destination that cannot be planned is given up.
    if (!ref) return;
    agent.warned_ = false;
    if (agent.hasDestination_ && !Plan(part, agent, agent.destination_)) agent.hasDestination_ = false;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vector3& position) {
    {
        // The inner scope ends the part, and with it any lock on the shared query, before the
        // transform is written.
        WorkerPart part(*this);
        Relocate(part, agent, position);
    }
    const size_t s = static_cast<size_t>(agent.slot_);
    if (!crowd_.onMesh[s]) return false;
    Vector3 placed = crowd_.position[s];
    agent.transform_->set_position(placed);
    // Recording the new position and version keeps the next step from taking this write for a move
    // from outside and planning the path again. A failed warp returns earlier and leaves the
    // transform alone.
    agent.writtenPosition_ = placed;
    agent.seenVersion_ = agent.transform_->version();
    return true;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasDestination_) return 0.0f;
    const size_t s = static_cast<size_t>(agent.slot_);
    const Vector3 pos = crowd_.position[s];
    // There is no path to measure yet, so this is the straight line and may be shorter than the
    // real way.
    if (crowd_.target[s] != Crowd::Target::Valid) return math::Distance(pos, agent.destination_);
    constexpr int kCorners = 32;
    float verts[kCorners * 3];
    unsigned char flags[kCorners];
    dtPolyRef polys[kCorners];
    dtPathCorridor& corridor = const_cast<Crowd&>(crowd_).corridor(agent.slot_);
    WorkerPart part(const_cast<NavigationSystem&>(*this));
    int n = corridor.findCorners(verts, flags, polys, kCorners, &part.query(), filter_.get());
    const float* prev = Ptr(pos);
    float d = 0.0f;
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &verts[i * 3]);
        prev = &verts[i * 3];
    }
    // Up to 32 corners are added up. If they stop short of the end, the straight line from the
    // last corner to the target stands in for the rest. Testing n == 0 first also keeps flags[-1]
    // from being read.
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(prev, corridor.getTarget());
    // Arrival is reported as exactly zero, so a caller may compare with 0.
    return d <= kArrived ? 0.0f : d;
}

// ---- the step ----

void NavigationSystem::NoticeTransform(NavMeshAgent& agent) {
    Transform& t = *agent.transform_;
    Vector3 pos = t.position();
    Vector3 s = t.lossyScale();
    if (std::fabs(s.x) != agent.scaleX_ || std::fabs(s.y) != agent.scaleY_) {
        agent.scaleX_ = std::fabs(s.x);
        agent.scaleY_ = std::fabs(s.y);
        ApplyShape(agent);
    }
    // Squared, so the limit is 0.0001 units. Smaller differences count as rounding; a real move
    // sets the agent down anew and plans its path again.
    if (math::SqrDistance(pos, agent.writtenPosition_) > 1e-8f) {
        WorkerPart part(*this);
        Relocate(part, agent, pos);
        agent.writtenPosition_ = pos;
    }
    agent.yaw_ = YawOf(t.forward());
    agent.seenVersion_ = t.version();
}

void NavigationSystem::PrepareAgent(NavMeshAgent& agent) {
    // Comparing versions is the cheap test that spares untouched agents the reading of position
    // and scale.
    if (agent.transform_->version() != agent.seenVersion_) NoticeTransform(agent);
    const size_t s = static_cast<size_t>(agent.slot_);
    // The cap stays 0 for an agent that is off the mesh, stopped, without a destination or already
    // there.
    float cap = 0.0f;
    if (crowd_.onMesh[s] && agent.hasDestination_ && !agent.isStopped_) {
        const Crowd::Target state = crowd_.target[s];
        if (state == Crowd::Target::Valid) {
            if (agent.adjustPending_) {
                WorkerPart part(*this);
                AdjustTarget(part, agent);
            }
            // Brake towards a point just inside the stopping distance, so that an agent counted as
            // arrived really is within it.
            float over =
                crowd_.EstimateRemaining(agent.slot_) - std::max(0.0f, agent.stoppingDistance_ - kArrived);
            // With a stopping distance of 1 the agent brakes towards 0.95 and gets a cap of 0 once
            // `over` is at most 0.05, which is 1 or less from the end.
            if (over > kArrived) {
                cap = agent.speed_;
                // The highest speed from which the agent can still stop in that distance:
                // acceleration 8 with 1 unit left allows 4.
                if (agent.autoBraking_) cap = std::min(cap, std::sqrt(2.0f * agent.acceleration_ * over));
            }
        } else if (state == Crowd::Target::Requesting) {
            // The path length is not known yet, so there is nothing to brake for.
            cap = agent.speed_;
        }
    }
    crowd_.maxSpeed[s] = cap;
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float delta) {
    const size_t s = static_cast<size_t>(agent.slot_);
    if (!crowd_.onMesh[s]) return;
    Transform& t = *agent.transform_;
    Vector3 p = crowd_.position[s];
    // An agent that stands still does not touch its transform, so the version does not change for
    // nothing.
    if (p != agent.writtenPosition_) {
        t.set_position(p);
        agent.writtenPosition_ = p;
    }
    if (agent.updateRotation_) {
        const Vector3 v = crowd_.velocity[s];
        // Below 0.01 units per second the direction is mostly noise, so the agent keeps its
        // facing.
        if (v.x * v.x + v.z * v.z > 1e-4f) {
            float target = std::atan2(v.x, v.z) * math::kRad2Deg;
            float turn = math::DeltaAngle(agent.yaw_, target);
            float step = agent.angularSpeed_ * delta;
            // At 120 degrees per second and a step of 0.02 s the agent turns at most 2.4 degrees:
            // from 10 towards 20 it reaches 12.4. The last part lands exactly on the target, so
            // turning ends without overshoot.
            float yaw = std::fabs(turn) <= step ? target : agent.yaw_ + std::copysign(step, turn);
            if (yaw != agent.yaw_) {
                agent.yaw_ = yaw;
                t.set_rotation(glm::angleAxis(yaw * math::kDeg2Rad, Vector3(0, 1, 0)));
            }
        }
    }
    // Read after both writes, so that the next PrepareAgent does not mistake them for a move from
    // outside.
    agent.seenVersion_ = t.version();
}

void NavigationSystem::NavigationStep(float delta) {
    sinceBake_ += delta;
    // MarkersMoved stands first because it also records versions; behind the || it would be
    // skipped whenever changed_ is set.
    bool changed = MarkersMoved() || changed_;
    changed_ = false;
    if (changed) dirty_ = true;
    // Bakes on the first step without a change, or every half second while changes go on. A marker
    // dragged along is thus not baked on each step, yet the mesh does not fall far behind.
    if (dirty_ && (!changed || sinceBake_ >= kRebakeInterval)) Bake();
    // A step of zero length can still bake, but moves no agents.
    if (!crowdReady_ || delta <= 0.0f) return;
    PrepareWorkers();
    if (!crowdReady_) return;
    Workers& workers = Workers::Get();
    const size_t n = agents_.size();
    // Grown before the loop, because the workers write their own elements and the storage must not
    // move under them.
    if (nested_.size() < n) nested_.resize(std::max(n, nested_.capacity() * 2));
    // Moves from outside, shapes and each agent's speed cap, read from the components.
    std::atomic<bool> anyNested{false};
    workers.ParallelFor(n, kAgentGrain, [this, &anyNested](size_t begin, size_t end, int) {
        bool nested = false;
        for (size_t i = begin; i < end; ++i) {
            // A parented agent's world position depends on another transform, so it is left to the
            // serial pass; the others are handled side by side.
            nested_[i] = agents_[i]->transform_->parent() != nullptr;
            if (!nested_[i])
                PrepareAgent(*agents_[i]);
            else
                nested = true;
        }
        // Relaxed order is enough, since the flag is read after the loop has returned.
        if (nested) anyNested.store(true, std::memory_order_relaxed);
    });
    // Agents below a parent are read and written on this thread, in slot order.
    const bool serialPart = anyNested.load(std::memory_order_relaxed);
    if (serialPart)
        for (size_t i = 0; i < n; ++i)
            if (nested_[i]) PrepareAgent(*agents_[i]);
    CrowdTuning tuning;
    tuning.collisionQueryFactor = crowdSettings_.collisionQueryFactor;
    tuning.avoidance = crowdSettings_.avoidanceQuality > 0;
    // At least one plan per step, or a setting of 0 would leave requests waiting for good.
    tuning.plansPerStep = std::max(1, crowdSettings_.plansPerStep);
    // Runs after both reading passes, as it needs the speed caps and shapes of the whole crowd,
    // and before the results are written back.
    crowd_.Update(delta, *query_, *filter_, tuning);
    // Positions and facings back to the transforms.
    Transform::DeferRootMoves deferred;
    workers.ParallelFor(n, kAgentGrain, [this, delta](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i)
            if (!nested_[i]) WriteBack(*agents_[i], delta);
    });
    if (serialPart)
        for (size_t i = 0; i < n; ++i)
            if (nested_[i]) WriteBack(*agents_[i], delta);
}

} // namespace engine
