/*
 * Steps a single Bullet world for the registered colliders and bodies, answers ray queries against
 * it, and turns its contacts into trigger enter and exit calls. A fixed step brings gravity and
 * placements into Bullet, simulates, writes body poses back to the transforms, gathers overlapping
 * pairs and then calls the handlers; each stage reads what the one before it left. Pairs and
 * events hold packed handles instead of pointers, because a handler may destroy objects while
 * later events still wait. Ray queries use the same world, and either sync everything first or
 * just hand over the placements the last step took.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Profiler.h"
#include "engine/core/Workers.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Smallest ranges of colliders worth handing a worker when the fixed step takes their placements.
constexpr size_t kPlacementGrain = 128;

// Left alive to the end of the process, so that components torn down by late static destructors still find
// it.
PhysicsSystem* g_system = nullptr;

// The index fills the high half and the generation the low half, so keys sort by index first:
// index 3, generation 7 gives 0x0000000300000007. FromKey splits it again.
uint64_t Key(HandleId id) {
    return (uint64_t{id.index} << 32) | id.generation;
}
HandleId FromKey(uint64_t key) {
    return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
}

// The cast to T is unchecked, so an id must come from an object of that type. A null result stays
// null through both casts.
template <class T> T* Resolve(HandleId id) {
    return static_cast<T*>(static_cast<Object*>(HandleTable::Resolve(id)));
}

// The range test comes before the shift, which is undefined for negative counts or counts of 32
// and more. With kDefaultRaycastLayers (bit 2 clear), layer 2 shifts a 0 into the lowest bit and
// fails, while layer 3 passes.
bool InMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

// The user pointer is untyped, so the tag has to be read before the cast. For a body this is the
// body's own object, so its layer decides for the whole compound, whichever child the ray would
// hit.
const GameObject* OwnerOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
    case PhysicsSystem::kTagCollider:
        return &static_cast<const Collider*>(object->getUserPointer())->gameObject();
    case PhysicsSystem::kTagBody:
        return &static_cast<const Rigidbody*>(object->getUserPointer())->gameObject();
    default:
        return nullptr;
    }
}

// Collects either the nearest hit (all_ null) or every hit (all_ set) of one ray. Bullet asks
// needsCollision for each candidate object, then reports hits to addSingleResult, whose returned
// fraction limits how far along the ray it goes on looking.
class RayCallback final : public btCollisionWorld::RayResultCallback {
  public:
    RayCallback(const Vector3& origin, const Vector3& direction, float length, int mask, bool hitTriggers,
                std::vector<RaycastHit>* all)
        : origin_(origin), direction_(direction), length_(length), mask_(mask), hitTriggers_(hitTriggers),
          all_(all) {
        // Exact on round shapes; the default caster is off by millimetres on capsules.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const GameObject* owner = OwnerOf(object);
        if (!owner || !InMask(owner->layer(), mask_)) return false;
        // An object without contact response counts as a trigger here.
        return hitTriggers_ || object->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index as the triangle index. Without
        // shape info -1 is passed on, which ColliderOf ignores for a lone collider.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = PhysicsSystem::ColliderOf(r.m_collisionObject, child);
        // Returning the current fraction leaves the search as it was, as if this hit had not been
        // reported.
        if (!collider) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        // The fraction runs from 0 to 1 over the ray's whole length, and direction_ is unit
        // length: 0.002 of a 10000 unit ray is a distance of 20.
        hit.distance = r.m_hitFraction * length_;
        hit.point = origin_ + direction_ * hit.distance;
        hit.normal = Ray::Normalized(FromBt(n));
        hit.collider = collider;
        hit.transform = &collider->transform();
        if (all_) {
            all_->push_back(hit);
            return m_closestHitFraction; // stays 1: keep every hit along the ray
        }
        // Bullet reports only hits nearer than this fraction, so each new hit may replace best
        // without a comparison.
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this pointer. It stays null when every hit is collected, which is why
        // Raycast looks at the list in that case.
        m_collisionObject = r.m_collisionObject;
        best = hit;
        return r.m_hitFraction;
    }

    RaycastHit best;

  private:
    Vector3 origin_, direction_;
    float length_;
    int mask_;
    bool hitTriggers_;
    std::vector<RaycastHit>* all_;
};

bool TriggersHit(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

// Still taking part in trigger events: enabled, active, and not on its way out.
bool Usable(const Collider* c) {
    return c && c->isActiveAndEnabled() && !c->IsBeingDestroyed() && !c->gameObject().IsBeingDestroyed();
}

} // namespace

PhysicsSystem& PhysicsSystem::Get() {
    if (!g_system) {
        // The pointer is set before AddSystem, so a Get() reached from inside that call would find
        // this system and not build a second one.
        g_system = new PhysicsSystem();
        World::Get().AddSystem(g_system);
    }
    return *g_system;
}

bool PhysicsSystem::Installed() {
    return g_system != nullptr;
}

// Bullet keeps raw pointers to the parts handed to it. The members are declared in this same
// order, so the world is destroyed first, while the parts it refers to still exist.
PhysicsSystem::PhysicsSystem()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    // Static colliders are re-placed by Sync only when their transforms move.
    world_->setForceUpdateAllAabbs(false);
    // worldGravity_ starts at zero, so a nonzero Physics::gravity differs from it and is passed on
    // by the first step or sync.
    world_->setGravity(ToBt(worldGravity_));
    colliders_.reserve(1024);
    bodies_.reserve(256);
    overlaps_.reserve(256);
    previous_.reserve(256);
    events_.reserve(256);
    receivers_.reserve(32);
}

// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::Register(Collider& c) {
    assert(c.systemIndex_ < 0 && "collider registered twice");
    c.systemIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
}

// Fills the gap with the last entry, so removal takes constant time but changes the order.
// Removing index 0 of three moves the collider at 2 to 0 and rewrites its index.
void PhysicsSystem::Unregister(Collider& c) {
    if (c.systemIndex_ < 0) return;
    size_t i = static_cast<size_t>(c.systemIndex_);
    assert(i < colliders_.size() && colliders_[i] == &c);
    colliders_[i] = colliders_.back();
    colliders_[i]->systemIndex_ = static_cast<int>(i);
    colliders_.pop_back();
    // Has to come last: when c is itself the last entry, the line that updates the moved collider
    // has just written c's old index back.
    c.systemIndex_ = -1;
}

void PhysicsSystem::Register(Rigidbody& b) {
    assert(b.systemIndex_ < 0 && "rigidbody registered twice");
    b.systemIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
}

// Same swap with the last entry as for colliders; a body that is not registered is ignored.
void PhysicsSystem::Unregister(Rigidbody& b) {
    if (b.systemIndex_ < 0) return;
    size_t i = static_cast<size_t>(b.systemIndex_);
    assert(i < bodies_.size() && bodies_[i] == &b);
    bodies_[i] = bodies_.back();
    bodies_[i]->systemIndex_ = static_cast<int>(i);
    bodies_.pop_back();
    b.systemIndex_ = -1;
}

// Relies on Rigidbody keeping children_ in the order of the compound's children. An index outside
// the list falls back to the first child, and a body without children gives null.
Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int childIndex) {
    switch (object->getUserIndex()) {
    case kTagCollider:
        return static_cast<Collider*>(object->getUserPointer());
    case kTagBody: {
        auto* body = static_cast<Rigidbody*>(object->getUserPointer());
        if (body->children_.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(body->children_.size()))
            return body->children_.front();
        return body->children_[static_cast<size_t>(childIndex)];
    }
    default:
        return nullptr;
    }
}

bool PhysicsSystem::StepSync() {
    if (Physics::gravity != worldGravity_) {
        worldGravity_ = Physics::gravity;
        world_->setGravity(ToBt(worldGravity_));
    }
    // A collider whose transform would write when read (a child, or a root just left by its parent) is
    // synced on this thread after the others have taken their placements.
    Workers& workers = Workers::Get();
    // One byte per collider, not a packed vector<bool>, since workers write neighbouring entries
    // at the same time.
    needsSync_.resize(colliders_.size());
    seen_.assign(static_cast<size_t>(workers.threads()), 0);
    workers.ParallelFor(colliders_.size(), kPlacementGrain, [this](size_t begin, size_t end, int worker) {
        uint8_t seen = 0;
        for (size_t i = begin; i < end; ++i) {
            Collider* c = colliders_[i];
            if (c->isTrigger_) seen |= kSeenTrigger;
            // The short circuit matters: TakePlacement is not called on a worker when reading the
            // transform would write to it.
            needsSync_[i] = !c->transform_->ReadsWithoutWrites() || !c->TakePlacement();
            if (c->placePending_) seen |= kSeenPending;
        }
        // A worker may be given several ranges, so its flags are added to and not overwritten.
        // Each worker has its own slot, so no lock is needed.
        seen_[static_cast<size_t>(worker)] |= seen;
    });
    bool metByStep = false;
    for (uint8_t seen : seen_) {
        metByStep = metByStep || (seen & kSeenTrigger);
        anyPending_ = anyPending_ || (seen & kSeenPending);
    }
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (needsSync_[i]) colliders_[i]->Sync();
    // Bodies follow the colliders: one whose child list changed is out of the world until its own
    // Sync rebuilds it. inWorld_ is therefore read after that call.
    for (Rigidbody* b : bodies_) {
        b->Sync();
        if (b->inWorld_ && !b->isKinematic_) metByStep = true;
    }
    // When nothing can meet the static colliders, their placements stay pending and a later query
    // or step hands them over.
    if (metByStep) PlaceTaken();
    return metByStep;
}

void PhysicsSystem::PlaceTaken() {
    // Every query as placed calls this; only the first after a step has anything to hand over.
    if (!anyPending_) return;
    // Cleared up front because the passes below deal with every collider, whichever of them held a
    // placement.
    anyPending_ = false;
    // Poses on the workers, then the broadphase on this thread in collider order.
    const size_t n = colliders_.size();
    boxes_.resize(n);
    toPlace_.resize(n);
    Workers::Get().ParallelFor(n, kPlacementGrain, [this](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i)
            toPlace_[i] = colliders_[i]->PoseTaken(boxes_[i].corner);
    });
    for (size_t i = 0; i < n; ++i)
        if (toPlace_[i]) colliders_[i]->PlaceBox(boxes_[i].corner);
}

// The full counterpart of StepSync, on the calling thread: every collider is synced to its present
// transform, so no placement taken earlier is left to hand over.
void PhysicsSystem::Sync() {
    if (Physics::gravity != worldGravity_) {
        worldGravity_ = Physics::gravity;
        world_->setGravity(ToBt(worldGravity_));
    }
    for (Collider* c : colliders_)
        c->Sync();
    anyPending_ = false;
    for (Rigidbody* b : bodies_)
        b->Sync();
}

void PhysicsSystem::FixedStep(float fixedDelta) {
    // With no trigger and no moving body nothing can move or touch, and no overlap is left to end.
    if (!StepSync() && previous_.empty()) return;
    // Zero substeps makes Bullet advance by exactly fixedDelta in one step, without its own
    // accumulator or interpolation.
    world_->stepSimulation(fixedDelta, 0);
    // Runs before the events go out, so handlers read transforms as they are after the step.
    WriteBack();
    CollectOverlaps();
    DispatchEvents();
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* b : bodies_)
        b->WriteBack();
}

// Builds this step's sorted set of touching pairs, then walks it beside the previous step's set to
// find which pairs began and which ended.
void PhysicsSystem::CollectOverlaps() {
    // Contacts were found at the poses the step started from, the ones Sync placed.
    overlaps_.clear();
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Two solid objects are left to the solver; a pair needs at least one trigger to give
        // events.
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet also keeps points of shapes that are close but still apart, and those have a
            // positive distance.
            if (pt.getDistance() > 0.0f) continue;
            Collider* ca = ColliderOf(a, pt.m_index0);
            Collider* cb = ColliderOf(b, pt.m_index1);
            if (!ca || !cb || &ca->gameObject() == &cb->gameObject()) continue;
            uint64_t ka = Key(ca->Handle()), kb = Key(cb->Handle());
            // The smaller key goes first, so a pair is the same whichever side Bullet lists as
            // body 0.
            overlaps_.push_back(ka < kb ? Pair{ka, kb} : Pair{kb, ka});
        }
    }
    std::sort(overlaps_.begin(), overlaps_.end());
    // One pair can have several contact points, and sorting has put its copies side by side.
    overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end()), overlaps_.end());

    events_.clear();
    size_t i = 0, j = 0;
    // Both lists are sorted, so one pass is enough. With previous P, Q and current Q, R (P < Q <
    // R), P gets an exit, Q is in both and gets nothing, and R gets an enter.
    while (i < previous_.size() || j < overlaps_.size()) {
        if (j == overlaps_.size() || (i < previous_.size() && previous_[i] < overlaps_[j])) {
            events_.push_back({previous_[i].a, previous_[i].b, false});
            ++i;
        } else if (i == previous_.size() || overlaps_[j] < previous_[i]) {
            events_.push_back({overlaps_[j].a, overlaps_[j].b, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // This step's set becomes the one to compare with next time, and the old buffer is reused
    // after the next clear.
    previous_.swap(overlaps_);
}

void PhysicsSystem::DispatchEvents() {
    for (size_t i = 0; i < events_.size(); ++i) {
        HandleId first = FromKey(events_[i].a), second = FromKey(events_[i].b);
        // The trigger's own object hears first: an arrow may remove itself before its target hears of it.
        Collider* a = Resolve<Collider>(first);
        // Resolved afresh for each event, since handlers of earlier events may have destroyed
        // either side. If both are triggers, or neither resolves, key order stands.
        Collider* b = Resolve<Collider>(second);
        if (a && b && !a->isTrigger() && b->isTrigger()) std::swap(first, second);
        Send(first, second, events_[i].enter);
        Send(second, first, events_[i].enter);
    }
}

void PhysicsSystem::Send(HandleId target, HandleId other, bool enter) {
    Collider* self = Resolve<Collider>(target);
    // Both sides must still be usable, so an overlap that ended because one collider was disabled
    // or destroyed makes no exit call.
    if (!Usable(self) || !Usable(Resolve<Collider>(other))) return;
    // Handlers may add, remove or destroy anything: hold ids and check each before its call.
    receivers_.clear();
    for (const auto& c : self->gameObject().components())
        if (dynamic_cast<Behaviour*>(c.get())) receivers_.push_back(c->Handle());
    for (HandleId id : receivers_) {
        Collider* o = Resolve<Collider>(other);
        // Checked before each receiver: once either collider is gone, the remaining behaviours are
        // not told. A behaviour that is itself gone or disabled is merely skipped.
        if (!Usable(Resolve<Collider>(target)) || !Usable(o)) return;
        Behaviour* b = Resolve<Behaviour>(id);
        if (!b || !b->enabled() || b->IsBeingDestroyed()) continue;
        ProfileScope scope(FramePhase::Scripts);
        if (enter)
            b->OnTriggerEnter(*o);
        else
            b->OnTriggerExit(*o);
    }
}

// With `all` null, `closest` must be set, and it is written only on a hit. With `all` set,
// `closest` is not used.
bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                            bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all, bool place) {
    Vector3 dir = Ray::Normalized(direction);
    // Ray::Normalized turns a zero direction into a zero vector, caught here. The negated
    // comparison also turns away a NaN distance.
    if (dir == Vector3(0, 0, 0) || !(maxDistance > 0.0f)) return false;
    // The default distance is infinite, which would give Bullet an end point that is not finite;
    // it becomes 10000 here.
    float length = std::min(maxDistance, Physics::kMaxRayDistance);
    if (place)
        Sync();
    else
        PlaceTaken();
    RayCallback cb(origin, dir, length, layerMask, hitTriggers, all);
    world_->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    if (all) {
        // Bullet reports hits in the order it visits objects, not by distance.
        std::sort(all->begin(), all->end(),
                  [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        return !all->empty();
    }
    if (!cb.hasHit()) return false;
    *closest = cb.best;
    return true;
}

// ---- Physics ----

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().Raycast(origin, direction, maxDistance, layerMask, TriggersHit(triggers),
                                        &hit, nullptr);
}

bool Physics::RaycastAsPlaced(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().Raycast(origin, direction, maxDistance, layerMask, TriggersHit(triggers),
                                        &hit, nullptr, false);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // Passing a list makes the callback keep every hit. The returned bool can be dropped, as an
    // empty list says the same.
    PhysicsSystem::Get().Raycast(origin, direction, maxDistance, layerMask, TriggersHit(triggers), nullptr,
                                 &hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

void Physics::SyncTransforms() {
    // Without a system no collider or body is registered, so there is nothing to place and no
    // reason to create one.
    if (PhysicsSystem::Installed()) PhysicsSystem::Get().Sync();
}

void InstallPhysics() {
    PhysicsSystem::Get();
}

} // namespace engine
