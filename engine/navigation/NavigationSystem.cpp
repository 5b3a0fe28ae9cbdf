#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
constexpr float kRebakeInterval = 0.5f; // seconds between bakes while markers keep changing
// Closer than this to the end of its path an agent counts as arrived (world units).
constexpr float kArrived = 0.05f;
// Standing agents skip path shortcuts and velocity sampling: they only take part in collisions.
constexpr unsigned char kStandingFlags = DT_CROWD_ANTICIPATE_TURNS;
// How far from the mesh a destination may lie, tried small first, then wide (a castle's carved middle).
constexpr float kNearExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr float kWideExtents[3] = {32.0f, 16.0f, 32.0f};

const float* Ptr(const Vector3& v) {
    return &v.x;
}
Vector3 Vec(const float* p) {
    return {p[0], p[1], p[2]};
}

bool Planning(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float YawOf(const Vector3& forward) {
    if (forward.x == 0.0f && forward.z == 0.0f) return 0.0f;
    return std::atan2(forward.x, forward.z) * math::kRad2Deg;
}

// Path length from the agent through the corners the crowd found last step to the corridor's end.
float EstimateRemaining(const dtCrowdAgent& ag) {
    const float* prev = ag.npos;
    float d = 0.0f;
    for (int i = 0; i < ag.ncorners; ++i) {
        const float* c = &ag.cornerVerts[i * 3];
        d += dtVdist(prev, c);
        prev = c;
    }
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(prev, ag.corridor.getTarget());
    return d;
}

void AvoidanceParams(int quality, dtObstacleAvoidanceParams& p) {
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = quality >= 3 ? 7 : 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = static_cast<unsigned char>(std::clamp(quality, 1, 3));
}

} // namespace

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavigationSystem::NavigationSystem() : filter_(std::make_unique<dtQueryFilter>()) {}
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Get() {
    static NavigationSystem system;
    return system;
}

void InstallNavigation() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::Get().AddSystem(&NavigationSystem::Get());
}

void NavigationSystem::ResetStats() {
    int capacity = stats_.crowdCapacity;
    stats_ = {};
    stats_.crowdCapacity = capacity;
}

// ---- baking ----

void NavigationSystem::SceneLoaded() {
    Bake();
}

bool NavigationSystem::Bake() {
    dirty_ = changed_ = false;
    sinceBake_ = 0;
    NavMeshBuildInput input;
    bool anyGround = false;
    for (Marker& m : grounds_) {
        auto* g = static_cast<const NavMeshGround*>(m.component);
        m.seenVersion = g->transform().version();
        g->Collect(input);
        anyGround = true;
    }
    for (Marker& m : obstacles_) {
        auto* o = static_cast<const NavMeshObstacle*>(m.component);
        m.seenVersion = o->transform().version();
        o->Collect(input);
    }
    auto start = std::chrono::steady_clock::now();
    std::string error;
    NavMeshPtr mesh = BuildNavMesh(input, build_, error);
    stats_.lastBakeMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++stats_.bakes;

    DropCrowd();
    query_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) {
        if (anyGround) Log::Error("Navigation mesh not baked: " + error);
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        Log::Error("Navigation mesh not baked: out of memory for its query");
        query_.reset();
        mesh_.reset();
        return false;
    }
    // Pools are sized for the scene's agents with room to spare, so a battle rarely grows them.
    int wanted = std::max(crowdSettings_.initialCapacity, static_cast<int>(agents_.size()) * 2);
    RebuildCrowd(static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(wanted, 1)))));
    return crowd_ != nullptr;
}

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
            if (v != m.seenVersion) moved = true;
            m.seenVersion = v;
        }
    return moved;
}

void NavigationSystem::AddGround(NavMeshGround& ground) {
    grounds_.push_back({&ground, ground.transform().version()});
    MarkDirty();
}

void NavigationSystem::RemoveGround(NavMeshGround& ground) {
    auto before = grounds_.size();
    std::erase_if(grounds_, [&](const Marker& m) { return m.component == &ground; });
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
    if (dtStatusFailed(query_->findNearestPoly(Ptr(point), Ptr(halfExtents), filter_.get(), &ref, nearest)) ||
        !ref)
        return false;
    out = Vec(nearest);
    return true;
}

// ---- the crowd ----

void NavigationSystem::DropCrowd() {
    for (NavMeshAgent* a : agents_) {
        a->crowdAgent_ = nullptr;
        a->crowdIndex_ = -1;
    }
    crowd_.reset();
    capacity_ = 0;
}

void NavigationSystem::RebuildCrowd(int capacity) {
    for (NavMeshAgent* a : agents_) {
        a->crowdAgent_ = nullptr;
        a->crowdIndex_ = -1;
    }
    crowd_.reset(dtAllocCrowd());
    capacity = std::max(capacity, static_cast<int>(agents_.size()));
    if (!crowd_ || !crowd_->init(capacity, crowdSettings_.maxAgentRadius, mesh_.get())) {
        Log::Error("Navigation crowd of " + std::to_string(capacity) + " agents could not be made");
        crowd_.reset();
        capacity_ = 0;
        return;
    }
    capacity_ = capacity;
    ++stats_.crowdRebuilds;
    stats_.crowdCapacity = capacity;
    int quality = std::clamp(crowdSettings_.avoidanceQuality, 0, 3);
    if (quality > 0) {
        dtObstacleAvoidanceParams p{};
        AvoidanceParams(quality, p);
        crowd_->setObstacleAvoidanceParams(0, &p);
    }
    movingFlags_ = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                   DT_CROWD_SEPARATION | (quality > 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    for (NavMeshAgent* a : agents_)
        Place(*a);
}

void NavigationSystem::Place(NavMeshAgent& agent) {
    Transform& t = *agent.transform_;
    Vector3 s = t.lossyScale();
    agent.scaleX_ = std::fabs(s.x);
    agent.scaleY_ = std::fabs(s.y);
    dtCrowdAgentParams p{};
    p.maxAcceleration = agent.acceleration_;
    p.maxSpeed = 0.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = kStandingFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &agent;
    p.radius = p.height = p.collisionQueryRange = p.pathOptimizationRange = 1.0f;
    Vector3 pos = t.position();
    int idx = crowd_->addAgent(Ptr(pos), &p);
    if (idx < 0) {
        RebuildCrowd(capacity_ * 2); // places this agent too: it is already in the list
        return;
    }
    agent.crowdIndex_ = idx;
    agent.crowdAgent_ = crowd_->getEditableAgent(idx);
    ApplyShape(agent);
    agent.writtenPosition_ = pos;
    agent.seenVersion_ = t.version();
    agent.yaw_ = YawOf(t.forward());
    // The crowd's own placement search is tight; look a little further (a unit spawned above the ground).
    if (agent.crowdAgent_->state == DT_CROWDAGENT_STATE_INVALID) {
        Relocate(agent, pos);
    } else {
        agent.warned_ = false;
        if (agent.hasDestination_ && !Plan(agent, agent.destination_)) agent.hasDestination_ = false;
    }
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (agent.slot_ >= 0) return;
    agent.transform_ = &agent.transform();
    agent.slot_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    if (crowd_) Place(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent.slot_ < 0) return;
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    size_t slot = static_cast<size_t>(agent.slot_);
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = static_cast<int>(slot);
    agents_.pop_back();
    agent.slot_ = -1;
    agent.crowdAgent_ = nullptr;
    agent.crowdIndex_ = -1;
    agent.hasDestination_ = false;
    agent.adjustPending_ = false;
    agent.isStopped_ = false;
}

void NavigationSystem::ApplyShape(NavMeshAgent& agent) {
    dtCrowdAgent* ag = agent.crowdAgent_;
    if (!ag) return;
    float r = std::max(agent.radius_ * agent.scaleX_, 0.01f);
    ag->params.radius = r;
    ag->params.height = std::max(agent.height_ * agent.scaleY_, 0.01f);
    ag->params.collisionQueryRange = r * crowdSettings_.collisionQueryFactor;
    ag->params.pathOptimizationRange = r * 30.0f;
    ag->params.maxAcceleration = agent.acceleration_;
}

bool NavigationSystem::Plan(NavMeshAgent& agent, const Vector3& target) {
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(Ptr(target), kNearExtents, filter_.get(), &ref, nearest);
    if (!ref) query_->findNearestPoly(Ptr(target), kWideExtents, filter_.get(), &ref, nearest);
    if (!ref) return false;
    crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest);
    agent.plannedTarget_ = target;
    agent.adjustPending_ = false;
    ++stats_.pathRequests;
    return true;
}

void NavigationSystem::AdjustTarget(NavMeshAgent& agent) {
    dtCrowdAgent* ag = agent.crowdAgent_;
    agent.adjustPending_ = false;
    if (!ag->corridor.moveTargetPosition(Ptr(agent.destination_), query_.get(), filter_.get())) return;
    ag->targetRef = ag->corridor.getLastPoly();
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    ++stats_.targetAdjustments;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    dtCrowdAgent* ag = agent.crowdAgent_;
    const unsigned char state = ag->targetState;
    if (agent.hasDestination_ && (state == DT_CROWDAGENT_TARGET_VALID || Planning(state))) {
        // The allowance shrinks as the agent closes in, so a target that slipped behind a wall while the
        // agent was far away is re-planned before the agent arrives at the wrong side.
        float reach = std::max(crowdSettings_.replanMinDistance,
                               crowdSettings_.replanFraction * dtVdist(ag->npos, Ptr(target)));
        if (math::SqrDistance(target, agent.plannedTarget_) <= reach * reach) {
            if (target != agent.destination_) {
                agent.destination_ = target;
                if (state == DT_CROWDAGENT_TARGET_VALID)
                    AdjustTarget(agent);
                else
                    agent.adjustPending_ = true;
            }
            return true;
        }
    }
    if (!Plan(agent, target)) return false;
    agent.destination_ = target;
    agent.hasDestination_ = true;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    dtCrowdAgent* ag = agent.crowdAgent_;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    dtVset(ag->dvel, 0, 0, 0);
    ag->ncorners = 0;
    agent.hasDestination_ = false;
    agent.adjustPending_ = false;
}

void NavigationSystem::Relocate(NavMeshAgent& agent, const Vector3& position) {
    dtCrowdAgent* ag = agent.crowdAgent_;
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(Ptr(position), kNearExtents, filter_.get(), &ref, nearest);
    crowd_->resetMoveTarget(agent.crowdIndex_);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->boundary.reset();
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    if (!ref) {
        ag->corridor.reset(0, Ptr(position));
        dtVcopy(ag->npos, Ptr(position));
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        return;
    }
    ag->corridor.reset(ref, nearest);
    dtVcopy(ag->npos, nearest);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    agent.warned_ = false;
    if (agent.hasDestination_ && !Plan(agent, agent.destination_)) agent.hasDestination_ = false;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vector3& position) {
    Relocate(agent, position);
    dtCrowdAgent* ag = agent.crowdAgent_;
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) return false;
    Vector3 placed = Vec(ag->npos);
    agent.transform_->set_position(placed);
    agent.writtenPosition_ = placed;
    agent.seenVersion_ = agent.transform_->version();
    return true;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    dtCrowdAgent* ag = agent.crowdAgent_;
    if (!agent.hasDestination_) return 0.0f;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return dtVdist(ag->npos, Ptr(agent.destination_));
    constexpr int kCorners = 32;
    float verts[kCorners * 3];
    unsigned char flags[kCorners];
    dtPolyRef polys[kCorners];
    int n = ag->corridor.findCorners(verts, flags, polys, kCorners, query_.get(), filter_.get());
    const float* prev = ag->npos;
    float d = 0.0f;
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &verts[i * 3]);
        prev = &verts[i * 3];
    }
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(prev, ag->corridor.getTarget());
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
    if (math::SqrDistance(pos, agent.writtenPosition_) > 1e-8f) {
        Relocate(agent, pos);
        agent.writtenPosition_ = pos;
    }
    agent.yaw_ = YawOf(t.forward());
    agent.seenVersion_ = t.version();
}

void NavigationSystem::PrepareAgent(NavMeshAgent& agent) {
    if (agent.transform_->version() != agent.seenVersion_) NoticeTransform(agent);
    dtCrowdAgent* ag = agent.crowdAgent_;
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    float cap = 0.0f;
    if (agent.hasDestination_ && !agent.isStopped_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            if (agent.adjustPending_) AdjustTarget(agent);
            // Brake towards a point just inside the stopping distance, so that an agent counted as
            // arrived really is within it.
            float over = EstimateRemaining(*ag) - std::max(0.0f, agent.stoppingDistance_ - kArrived);
            if (over > kArrived) {
                cap = agent.speed_;
                if (agent.autoBraking_) cap = std::min(cap, std::sqrt(2.0f * agent.acceleration_ * over));
            }
        } else if (Planning(ag->targetState)) {
            cap = agent.speed_;
        }
    }
    ag->params.maxSpeed = cap;
    ag->params.updateFlags = cap > 0.0f ? movingFlags_ : kStandingFlags;
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float delta) {
    dtCrowdAgent* ag = agent.crowdAgent_;
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    Transform& t = *agent.transform_;
    Vector3 p = Vec(ag->npos);
    if (p != agent.writtenPosition_) {
        t.set_position(p);
        agent.writtenPosition_ = p;
    }
    if (agent.updateRotation_) {
        float vx = ag->vel[0], vz = ag->vel[2];
        if (vx * vx + vz * vz > 1e-4f) {
            float target = std::atan2(vx, vz) * math::kRad2Deg;
            float turn = math::DeltaAngle(agent.yaw_, target);
            float step = agent.angularSpeed_ * delta;
            float yaw = std::fabs(turn) <= step ? target : agent.yaw_ + std::copysign(step, turn);
            if (yaw != agent.yaw_) {
                agent.yaw_ = yaw;
                t.set_rotation(glm::angleAxis(yaw * math::kDeg2Rad, Vector3(0, 1, 0)));
            }
        }
    }
    agent.seenVersion_ = t.version();
}

void NavigationSystem::NavigationStep(float delta) {
    sinceBake_ += delta;
    bool changed = MarkersMoved() || changed_;
    changed_ = false;
    if (changed) dirty_ = true;
    if (dirty_ && (!changed || sinceBake_ >= kRebakeInterval)) Bake();
    if (!crowd_ || delta <= 0.0f) return;
    for (NavMeshAgent* a : agents_)
        PrepareAgent(*a);
    crowd_->update(delta, nullptr);
    for (NavMeshAgent* a : agents_)
        WriteBack(*a, delta);
}

} // namespace engine
