/*
 * Runs the world's frame and every object's life cycle on top of one private Impl. Frame moves the
 * clocks, then walks the systems and the behaviour lists phase by phase; RunDue and EndOfFrame
 * handle the delayed work that callbacks have queued in the meantime. Callbacks may destroy,
 * disable or start almost anything, so queues hold handles that are resolved again at use, state
 * flags change before the callback they belong to, and removed entries become holes or dead marks
 * until no walk uses the list. Destruction asked for with ScheduleDestroy waits for the end of the
 * frame, while DestroyNow acts at once.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// Frame steps are floats: a call due at 0.1 s after ten steps of 0.01 s is due, not a frame late.
constexpr double kDueSlack = 1e-5;

// State shared by the methods below. The flags for awoken, enabled, started and list slots live in
// the behaviours themselves; this holds the queues and lists that refer to them.
struct World::Impl {
    // A delayed call. It is never erased at the moment it ends or is cancelled: `live` goes false
    // and RunDue sweeps it out after its loop, so the indices RunDue is working through keep their
    // meaning.
    struct Pending {
        HandleId owner;
        const MethodTable::Entry* entry;
        double due;
        float repeat; // seconds; < 0 for a single call
        // Breaks ties between equal due times, so calls due together run in the order they were
        // scheduled.
        uint64_t order;
        bool live = true;
    };
    // A suspended routine with its wait. An empty `handle` marks a dead entry, which RunDue erases
    // at the end of its pass.
    struct RoutineEntry {
        HandleId id;
        HandleId owner;
        Routine::Handle handle;
        double resumeAt = 0; // scaled or unscaled seconds, by the wait kind
        // The first frame number at which a routine without a timed wait may resume.
        uint64_t readyFrame = 0;
    };
    struct TimedDestroy {
        HandleId target;
        double due;
    };

    // Not owned: the world only calls them, so a system has to be removed before it is destroyed.
    std::vector<System*> systems;
    int buildDepth = 0;
    std::vector<HandleId> awaitingBuild;
    std::vector<HandleId> startQueue;
    // Raw pointers, indexed by each behaviour's updateSlot_, lateSlot_ and fixedSlot_. A null is a
    // hole left by a removed behaviour; a disabled one keeps its place and is passed over at each
    // walk.
    std::vector<Behaviour*> updateList, lateList, fixedList;
    // Holes in all three lists together, since the last compaction.
    size_t listHoles = 0;
    std::vector<HandleId> destroyQueue;
    std::vector<TimedDestroy> timedDestroys;
    std::vector<Pending> invokes;
    uint64_t invokeOrder = 0;
    std::vector<RoutineEntry> routines;
    uint32_t routineSerial = 0;
    // The routine being resumed: stopping it from inside defers freeing its frame until it is suspended.
    Routine::Handle resuming;
    bool resumingStopped = false;
    // Scaled time not yet used up by fixed steps; the remainder carries over to the next frame.
    double fixedAccumulator = 0;
    double scaledClock = 0, unscaledClock = 0;
    std::string pendingScene;
    bool hasPendingScene = false;
    bool tearingDown = false;

    std::vector<size_t> dueScratch;
    // Swapped with their queues each frame, so that both keep their room and a steady frame allocates
    // nothing.
    std::vector<HandleId> startBatch, destroyBatch;
    // Lists of a walk that callbacks may start again inside itself: one set per nesting depth, each
    // keeping its capacity. Enter() hands out this depth's set until the returned level ends.
    template <class T> struct ScratchStack {
        // Held by pointer so that a reference to one level's set survives when a deeper Enter()
        // grows the vector.
        std::vector<std::unique_ptr<T>> levels;
        size_t depth = 0;
        struct Level {
            ScratchStack& stack;
            T& scratch;
            // Leaving the scope gives the level back. Levels therefore end in the reverse order of
            // their start, which keeping them as local variables guarantees.
            ~Level() { --stack.depth; }
        };
        Level Enter() {
            if (depth == levels.size()) levels.push_back(std::make_unique<T>());
            T& scratch = *levels[depth++];
            // Built directly in the caller's variable, with no copy whose destructor would lower
            // the depth a second time.
            return Level{*this, scratch};
        }
    };
    // DestroyNow's lists (a callback may destroy another tree).
    struct DestroyScratch {
        std::vector<HandleId> ids, behaviours;
    };
    ScratchStack<DestroyScratch> destroyScratch;
    // A hierarchy walk's: a walk goes down the tree and callbacks may start another.
    struct HierarchyScratch {
        std::vector<HandleId> behaviours;
        std::vector<Transform*> children;
    };
    ScratchStack<HierarchyScratch> hierarchyScratch;

    // Entries own their coroutine frames. The one being resumed is left out, because destroying a
    // coroutine that is not suspended is undefined behaviour.
    ~Impl() {
        for (auto& r : routines)
            if (r.handle && r.handle != resuming) r.handle.destroy();
    }
    // Frees a routine's frame (later, if it is the one running) and empties its entry.
    void Drop(RoutineEntry& r) {
        // An entry that is already empty is skipped, so stopping a routine twice frees its frame
        // once.
        if (!r.handle) return;
        if (r.handle == resuming)
            resumingStopped = true;
        else
            r.handle.destroy();
        // The entry itself stays in the vector, because RunDue may be walking it by index right
        // now.
        r.handle = {};
    }

    // Leaves a hole instead of erasing: erasing would shift the later behaviours, making their
    // slots wrong and a walk in progress skip one.
    void RemoveFromLists(Behaviour& b, int& slot, std::vector<Behaviour*>& list) {
        // A slot of -1 means "not in this list", so a repeated removal changes nothing and counts
        // no extra hole.
        if (slot >= 0) {
            list[static_cast<size_t>(slot)] = nullptr;
            slot = -1;
            ++listHoles;
        }
    }
};

World::World() : impl_(std::make_unique<Impl>()) {}

World& World::Get() {
    static World world;
    return world;
}

bool World::building() const {
    return impl_->buildDepth > 0;
}

void World::AddSystem(System* system) {
    auto& s = impl_->systems;
    // A system added twice is kept once; otherwise each phase would call it twice per frame.
    if (std::find(s.begin(), s.end(), system) == s.end()) s.push_back(system);
}

// Systems may be added while a phase walks the list (a module installed on first use): phases index the
// list, so an added system takes part from the next phase on.
void World::RemoveSystem(System* system) {
    std::erase(impl_->systems, system);
}

// Destroys the roots first, so OnDisable and OnDestroy still run with the queues in place, and
// only then empties what those callbacks may have queued. The routine serial is not restarted, so
// an id kept from before does not match a routine started afterwards.
void World::Reset() {
    World& w = Get();
    Impl& m = *w.impl_;
    std::vector<GameObject*> roots;
    for (GameObject* go : w.objectList_)
        if (!go->transform().parent()) roots.push_back(go);
    std::vector<HandleId> ids;
    for (GameObject* go : roots)
        ids.push_back(go->Handle());
    // Resolved one by one, since a callback of one root may already have destroyed another.
    for (HandleId id : ids)
        if (auto* go = static_cast<GameObject*>(static_cast<Object*>(HandleTable::Resolve(id))))
            w.DestroyNow(*go);
    for (auto& r : m.routines)
        if (r.handle) r.handle.destroy();
    m.routines.clear();
    m.invokes.clear();
    m.startQueue.clear();
    m.awaitingBuild.clear();
    m.destroyQueue.clear();
    m.timedDestroys.clear();
    m.updateList.clear();
    m.lateList.clear();
    m.fixedList.clear();
    m.listHoles = 0;
    m.buildDepth = 0;
    m.fixedAccumulator = 0;
    m.scaledClock = m.unscaledClock = 0;
    m.hasPendingScene = false;
    w.quitRequested_ = false;
    Time::delta_ = Time::unscaledDelta_ = Time::time_ = Time::unscaledTime_ = 0;
    Time::levelLoadTime_ = 0;
    Time::timeScale_ = 1;
    Time::frameCount_ = 0;
}

// Takes ownership. objects_ and objectList_ run in parallel, and worldIndex_ is the object's
// position in both; DestroyNow relies on that to remove it without a search.
GameObject* World::AddObject(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    objectList_.push_back(raw);
    return raw;
}

void World::BeginBuild() {
    ++impl_->buildDepth;
}

// Builds nest, and only the outermost end activates. By then everything the build added exists, so
// an Awake can find objects that were added after its own.
void World::EndBuild() {
    Impl& m = *impl_;
    assert(m.buildDepth > 0 && "EndBuild without BeginBuild");
    if (--m.buildDepth > 0) return;
    std::vector<HandleId> batch;
    // Taken out first, so that a callback opening a build of its own fills a fresh list instead of
    // the one being walked. A behaviour listed twice is harmless: its flags make the second
    // activation do nothing.
    batch.swap(m.awaitingBuild);
    for (HandleId id : batch)
        if (auto* b = static_cast<Behaviour*>(static_cast<Object*>(HandleTable::Resolve(id))))
            ActivateComponent(*b);
}

// Brings a behaviour as far as its state allows: Awake once, then OnEnable, then a place in the
// start queue. It may be called repeatedly, as each step checks its own flag.
void World::ActivateComponent(Behaviour& b) {
    Impl& m = *impl_;
    // Only behaviours that have not had Awake wait for the build to close; one already awake is
    // enabled at once even while a build is open.
    if (m.buildDepth > 0 && !b.awoken_) {
        m.awaitingBuild.push_back(b.Handle());
        return;
    }
    GameObject& go = *b.owner_;
    // On an inactive object even Awake is put off; HierarchyChanged calls here again when the
    // object becomes active.
    if (!go.activeInHierarchy_ || b.destroyRequested_) return;
    HandleId self = b.Handle();
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        // Awake may have destroyed the behaviour, after which `b` must not be touched; the handle
        // can still be asked.
        if (!Alive(self)) return;
    }
    // Everything is tested afresh, because Awake may have disabled the behaviour, deactivated its
    // object or already led to OnEnable through a nested call.
    if (b.enabled_ && !b.inEnabledState_ && go.activeInHierarchy_) {
        b.inEnabledState_ = true;
        b.OnEnable();
        if (!Alive(self)) return;
        QueueStart(b);
    }
}

void World::QueueStart(Behaviour& b) {
    // Start runs once in a behaviour's life, and switching it off and on within a frame must not
    // queue it twice.
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    impl_->startQueue.push_back(b.Handle());
}

void World::HierarchyChanged(GameObject& go) {
    Impl& m = *impl_;
    const auto level = m.hierarchyScratch.Enter();
    Impl::HierarchyScratch& scratch = level.scratch;
    Transform* parent = go.transform().parent();
    // Active means its own switch is on and the parent is active. The parent's stored flag is
    // enough, since the walk goes from the top down and has already updated it.
    bool now = go.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now != go.activeInHierarchy_) {
        // Stored before the callbacks, so that they, and ActivateComponent below, see the new
        // state.
        go.activeInHierarchy_ = now;
        HandleId self = go.Handle();
        std::vector<HandleId>& behaviours = scratch.behaviours;
        behaviours.clear();
        // Handles are gathered first, because a callback may add or remove components and so
        // disturb a walk over components_.
        for (auto& c : go.components_)
            if (dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(c->Handle());
        for (HandleId id : behaviours) {
            auto* b = static_cast<Behaviour*>(static_cast<Object*>(HandleTable::Resolve(id)));
            if (!b) continue;
            if (now) {
                ActivateComponent(*b);
            } else if (b->inEnabledState_) {
                b->inEnabledState_ = false;
                b->OnDisable();
            }
        }
        // Deactivating an object ends its routines for good; activating it again does not resume
        // them. Its delayed calls are not touched and still run when due.
        if (!now) StopRoutinesOf(go);
        if (!Alive(self)) return;
    }
    std::vector<Transform*>& children = scratch.children;
    // A copy, because callbacks may change the real child list during the walk. It is taken after
    // the callbacks of this object, so children they added are included.
    children = go.transform().children();
    for (Transform* c : children)
        HierarchyChanged(c->gameObject());
}

void World::ScheduleDestroy(Object& target, float delay) {
    Impl& m = *impl_;
    // A timed destruction does not mark the target: it stays in normal use until EndOfFrame finds
    // the time reached and calls here again with delay 0.
    if (delay > 0.0f) {
        m.timedDestroys.push_back({target.Handle(), m.scaledClock + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        // Already queued or being torn down: a second request adds nothing.
        if (go->destroyRequested_) return;
        go->destroyRequested_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->destroyRequested_) return;
        c->destroyRequested_ = true;
    }
    m.destroyQueue.push_back(target.Handle());
}

// Works in passes over the whole tree: mark and collect, OnDisable everywhere, OnDestroy
// everywhere, then free. No OnDestroy in the tree therefore runs before each enabled behaviour in
// it has been disabled, and no object is freed before the callbacks are through.
void World::DestroyNow(GameObject& root) {
    Impl& m = *impl_;
    const auto level = m.destroyScratch.Enter();
    Impl::DestroyScratch& scratch = level.scratch;
    // Everything below the object goes with it; callbacks below may not tear down the same tree again.
    std::vector<HandleId>& ids = scratch.ids;
    ids.clear();
    // Lists a parent before its children, so reading `ids` backwards frees children first. The
    // lambda receives itself as `self` in order to recurse.
    auto collect = [&](auto& self, GameObject& go) -> void {
        go.destroyRequested_ = true;
        ids.push_back(go.Handle());
        for (Transform* c : go.transform().children())
            self(self, c->gameObject());
    };
    collect(collect, root);
    auto behavioursOf = [&scratch](GameObject& go) -> const std::vector<HandleId>& {
        scratch.behaviours.clear();
        for (auto& c : go.components_)
            if (dynamic_cast<Behaviour*>(c.get())) scratch.behaviours.push_back(c->Handle());
        return scratch.behaviours;
    };
    auto resolveB = [](HandleId id) {
        return static_cast<Behaviour*>(static_cast<Object*>(HandleTable::Resolve(id)));
    };
    for (HandleId id : ids) {
        auto* go = static_cast<GameObject*>(static_cast<Object*>(HandleTable::Resolve(id)));
        if (!go) continue;
        for (HandleId bid : behavioursOf(*go))
            if (Behaviour* b = resolveB(bid); b && b->inEnabledState_) {
                // Cleared before the call, so that if the callback leads back to this behaviour,
                // OnDisable does not run twice.
                b->inEnabledState_ = false;
                b->OnDisable();
            }
    }
    for (HandleId id : ids) {
        auto* go = static_cast<GameObject*>(static_cast<Object*>(HandleTable::Resolve(id)));
        if (!go) continue;
        // Only behaviours that had Awake get OnDestroy; one on an object that was never active is
        // freed silently.
        for (HandleId bid : behavioursOf(*go))
            if (Behaviour* b = resolveB(bid); b && b->awoken_) {
                b->awoken_ = false;
                b->OnDestroy();
            }
    }
    // Detach the tree from a surviving parent, then free it bottom-up.
    if (auto* top = static_cast<GameObject*>(static_cast<Object*>(HandleTable::Resolve(ids.front())))) {
        if (Transform* p = top->transform().parent()) std::erase(p->children_, &top->transform());
        top->transform().parent_ = nullptr;
    }
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto* go = static_cast<GameObject*>(static_cast<Object*>(HandleTable::Resolve(*it)));
        if (!go) continue;
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                // The lists hold raw pointers, so these entries must be gone before the object is
                // freed.
                m.RemoveFromLists(*b, b->updateSlot_, m.updateList);
                m.RemoveFromLists(*b, b->lateSlot_, m.lateList);
                m.RemoveFromLists(*b, b->fixedSlot_, m.fixedList);
            }
        size_t idx = go->worldIndex_;
        assert(idx < objects_.size() && objects_[idx].get() == go);
        // Keeps the object alive until reset() below, while its slot is refilled and its links are
        // cut.
        std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
        // The last object fills the gap: with 5 objects and idx 1, the one at 4 moves to 1 and its
        // worldIndex_ becomes 1. Removal needs no shifting, but the order of Objects() changes.
        // When the object is itself the last, both vectors just shrink.
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = idx;
            objectList_[idx] = objects_[idx].get();
        }
        objects_.pop_back();
        objectList_.pop_back();
        // Children of the tree were freed first; any child added during the callbacks becomes a root.
        for (Transform* c : go->transform().children_)
            if (!c->gameObject().destroyRequested_) c->parent_ = nullptr;
        go->transform().children_.clear();
        // The parent, freed after this object, must not find it among its children.
        if (Transform* p = go->transform().parent_) std::erase(p->children_, &go->transform());
        owned.reset();
    }
    // A routine of a destroyed behaviour is freed with it.
    for (auto& r : m.routines)
        if (r.handle && !Alive(r.owner)) m.Drop(r);
}

// The same order as DestroyNow for a single component, with a check after each callback because it
// may have removed the component itself. Its routines and delayed calls need no step here: RunDue
// drops those whose owner is no longer alive.
void World::RemoveComponentNow(Component& c) {
    Impl& m = *impl_;
    GameObject& go = *c.owner_;
    HandleId id = c.Handle();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->inEnabledState_) {
            b->inEnabledState_ = false;
            b->OnDisable();
        }
        if (!Alive(id)) return;
        if (b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
        if (!Alive(id)) return;
        m.RemoveFromLists(*b, b->updateSlot_, m.updateList);
        m.RemoveFromLists(*b, b->lateSlot_, m.lateList);
        m.RemoveFromLists(*b, b->fixedSlot_, m.fixedList);
    }
    auto it =
        std::find_if(go.components_.begin(), go.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != go.components_.end()) go.components_.erase(it);
}

// ---- delayed calls ----

void World::ScheduleInvoke(Behaviour& owner, std::string_view method, float delay, float repeat) {
    // The name is looked up now, not when the call is due, so an unknown name is reported where it
    // was used.
    const MethodTable::Entry* entry = owner.Methods().Find(method);
    if (!entry) {
        Log::Error("Trying to Invoke method " + std::string(method) + " that does not exist");
        return;
    }
    Impl& m = *impl_;
    // A negative delay counts as 0. A repeat of 0 also gives a single call, as RunDue repeats only
    // for values above 0.
    m.invokes.push_back(
        {owner.Handle(), entry, m.scaledClock + std::max(0.0f, delay), repeat, m.invokeOrder++});
}

void World::CancelInvokes(const Behaviour& owner, std::string_view method, bool all) {
    // Marks without erasing, so a method run by RunDue may cancel other calls, or its own
    // repetition.
    for (auto& p : impl_->invokes)
        if (p.live && p.owner == owner.Handle() && (all || p.entry->name == method)) p.live = false;
}

bool World::HasInvoke(const Behaviour& owner, std::string_view method, bool any) const {
    for (const auto& p : impl_->invokes)
        if (p.live && p.owner == owner.Handle() && (any || p.entry->name == method)) return true;
    return false;
}

// ---- routines ----

HandleId World::StartRoutine(Behaviour& owner, Routine routine) {
    Impl& m = *impl_;
    // From here this function owns the frame: each way out either destroys it or hands it to an
    // entry.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.isActiveAndEnabled()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.name() +
                   "' is inactive!");
        h.destroy();
        return {};
    }
    // The serial is raised before use, so a routine's id never has the serial 0 until the counter
    // wraps.
    HandleId id{++m.routineSerial, 1};
    HandleId ownerId = owner.Handle();
    // Runs at once up to its first wait, as a routine does when started.
    h.resume();
    // It finished without waiting, or its first stretch destroyed the owner. The id returned then
    // matches no entry, and stopping it does nothing.
    if (h.done() || !Alive(ownerId)) {
        h.destroy();
        return id;
    }
    Impl::RoutineEntry e{id, ownerId, h};
    auto& p = h.promise();
    switch (p.wait) {
    case Routine::promise_type::Wait::Scaled:
        e.resumeAt = m.scaledClock + p.seconds;
        break;
    case Routine::promise_type::Wait::Unscaled:
        e.resumeAt = m.unscaledClock + p.seconds;
        break;
    default:
        // No timed wait: it goes on in the next frame, even if it was started before RunDue in
        // this one.
        e.readyFrame = Time::frameCount_ + 1;
        break;
    }
    m.routines.push_back(e);
    return id;
}

void World::StopRoutine(HandleId id) {
    for (auto& r : impl_->routines)
        if (r.id == id) impl_->Drop(r);
}

void World::StopRoutines(const Behaviour& owner) {
    for (auto& r : impl_->routines)
        if (r.owner == owner.Handle()) impl_->Drop(r);
}

void World::StopRoutinesOf(const GameObject& go) {
    for (auto& c : go.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopRoutines(*b);
}

void World::RequestSceneLoad(std::string name) {
    // One request is kept: a later call in the same frame replaces the name.
    impl_->pendingScene = std::move(name);
    impl_->hasPendingScene = true;
}

// ---- the frame ----

void World::Frame(float unscaledDelta) {
    Impl& m = *impl_;
    unscaledDelta = std::max(0.0f, unscaledDelta);
    // Clipped first, then scaled: a stall of 2 s at time scale 0.5 advances scaled time by 0.3333
    // × 0.5, about 0.167 s, while the unscaled clock takes the full 2 s.
    float delta = std::min(unscaledDelta, kMaxDelta) * Time::timeScale_;
    m.unscaledClock += unscaledDelta;
    m.scaledClock += delta;
    Time::unscaledDelta_ = unscaledDelta;
    // The clocks add up in double and are only then narrowed, so rounding errors of the float do
    // not accumulate over a long run.
    Time::unscaledTime_ = static_cast<float>(m.unscaledClock);
    Time::delta_ = delta;
    Time::time_ = static_cast<float>(m.scaledClock);
    ++Time::frameCount_;
    inFrame_ = true;

    Profiler::CountFrame();
    // 1. input and network poll
    {
        ProfileScope scope(FramePhase::Input);
        for (size_t si = 0; si < m.systems.size(); ++si)
            m.systems[si]->PollInput();
    }

    // 2. starts of behaviours enabled since the last frame
    {
        ProfileScope scope(FramePhase::Scripts);
        std::vector<HandleId>& batch = m.startBatch;
        // The queue is now empty, so behaviours enabled by a Start below wait for the next frame.
        batch.swap(m.startQueue);
        for (HandleId id : batch) {
            auto* b = static_cast<Behaviour*>(static_cast<Object*>(HandleTable::Resolve(id)));
            if (!b) continue;
            // Cleared even if the start is then skipped, so that a behaviour disabled in the
            // meantime can be queued again when it is enabled.
            b->startQueued_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            // Entered in the lists before Start runs, so its first Update comes in this same
            // frame, and a Start that removes the behaviour finds valid slots to clear.
            if (b->hooks_.update) {
                b->updateSlot_ = static_cast<int>(m.updateList.size());
                m.updateList.push_back(b);
            }
            if (b->hooks_.lateUpdate) {
                b->lateSlot_ = static_cast<int>(m.lateList.size());
                m.lateList.push_back(b);
            }
            if (b->hooks_.fixedUpdate) {
                b->fixedSlot_ = static_cast<int>(m.fixedList.size());
                m.fixedList.push_back(b);
            }
            b->Start();
        }
        batch.clear();
    }

    // 3. fixed steps: FixedUpdate, then physics and its trigger events
    m.fixedAccumulator += delta;
    const float fixed = Time::fixedDelta_;
    // A long frame runs several steps, a short one perhaps none: with steps of 0.02 s, a frame of
    // 0.05 s runs two and keeps 0.01 s. The small tolerance keeps rounding from putting off a step
    // that is just due.
    while (m.fixedAccumulator >= fixed - 1e-6) {
        m.fixedAccumulator -= fixed;
        // Scripts and systems that read the frame's delta see the step's length during fixed
        // steps; the frame's own value is put back after the loop.
        Time::delta_ = fixed;
        {
            ProfileScope scope(FramePhase::Scripts);
            for (size_t i = 0; i < m.fixedList.size(); ++i)
                if (Behaviour* b = m.fixedList[i]; b && b->enabled_ && b->owner_->activeInHierarchy_)
                    b->FixedUpdate();
        }
        ProfileScope scope(FramePhase::Physics);
        for (size_t si = 0; si < m.systems.size(); ++si)
            m.systems[si]->FixedStep(fixed);
    }
    Time::delta_ = delta;

    // 4. think step and Update, 5. delayed calls and routines that are due, then what they gathered
    {
        ProfileScope scope(FramePhase::Scripts);
        for (size_t si = 0; si < m.systems.size(); ++si)
            m.systems[si]->ThinkStep(delta);
        for (size_t i = 0; i < m.updateList.size(); ++i)
            if (Behaviour* b = m.updateList[i]; b && b->enabled_ && b->owner_->activeInHierarchy_)
                b->Update();
        RunDue();
        for (size_t si = 0; si < m.systems.size(); ++si)
            m.systems[si]->AfterUpdate();
    }

    // 6. navigation step
    {
        ProfileScope scope(FramePhase::Navigation);
        for (size_t si = 0; si < m.systems.size(); ++si)
            m.systems[si]->NavigationStep(delta);
    }
    // 7. animation step (clip events)
    {
        ProfileScope scope(FramePhase::Animation);
        for (size_t si = 0; si < m.systems.size(); ++si)
            m.systems[si]->AnimationStep(delta);
    }

    // 8. LateUpdate
    {
        ProfileScope scope(FramePhase::Scripts);
        for (size_t i = 0; i < m.lateList.size(); ++i)
            if (Behaviour* b = m.lateList[i]; b && b->enabled_ && b->owner_->activeInHierarchy_)
                b->LateUpdate();
    }

    // 9. particles and audio, 10. render and the user interface
    {
        ProfileScope scope(FramePhase::Render);
        for (size_t si = 0; si < m.systems.size(); ++si)
            m.systems[si]->EffectsStep(delta);
    }
    for (size_t si = 0; si < m.systems.size(); ++si) {
        // Each system's drawing is timed under the phase it names itself.
        ProfileScope scope(m.systems[si]->RenderPhase());
        m.systems[si]->Render();
    }

    // 11. end of frame: destructions, then a requested scene load
    {
        ProfileScope scope(FramePhase::Scripts);
        EndOfFrame();
    }
    inFrame_ = false;
}

void World::RunDue() {
    Impl& m = *impl_;
    // Delayed calls, earliest first; calls scheduled while these run wait for the next frame.
    m.dueScratch.clear();
    // Callbacks may append to the vector but nothing is erased until the loop below ends, so the
    // gathered indices stay valid.
    const size_t count = m.invokes.size();
    for (size_t i = 0; i < count; ++i)
        if (m.invokes[i].live && m.invokes[i].due <= m.scaledClock + kDueSlack) m.dueScratch.push_back(i);
    std::sort(m.dueScratch.begin(), m.dueScratch.end(), [&](size_t a, size_t b) {
        const auto& pa = m.invokes[a];
        const auto& pb = m.invokes[b];
        return pa.due != pb.due ? pa.due < pb.due : pa.order < pb.order;
    });
    for (size_t idx : m.dueScratch) {
        // An earlier call in this same pass may have cancelled this one.
        if (!m.invokes[idx].live) continue;
        HandleId owner = m.invokes[idx].owner;
        auto* b = static_cast<Behaviour*>(static_cast<Object*>(HandleTable::Resolve(owner)));
        if (!b) {
            m.invokes[idx].live = false;
            continue;
        }
        const MethodTable::Entry* entry = m.invokes[idx].entry;
        // The next time is set before the call, counted from the due time and not from now, so the
        // rhythm does not drift. Missed turns are dropped: due 1.0, repeat 0.5 and clock 2.2 give
        // 1.5, which is past, so the next is 2.7 and the method runs once.
        if (m.invokes[idx].repeat > 0.0f) {
            m.invokes[idx].due += m.invokes[idx].repeat;
            if (m.invokes[idx].due <= m.scaledClock)
                m.invokes[idx].due = m.scaledClock + m.invokes[idx].repeat;
        } else {
            // Ended before it runs, so HasInvoke is false inside the method unless it has been
            // scheduled again.
            m.invokes[idx].live = false;
        }
        entry->call(*b); // may add to m.invokes: index access only from here on
    }
    std::erase_if(m.invokes, [](const Impl::Pending& p) { return !p.live || !Alive(p.owner); });

    // Routines: resume those whose wait is over; drop those whose object is gone.
    const size_t rcount = m.routines.size();
    for (size_t i = 0; i < rcount; ++i) {
        // A copy, since resuming may start routines and move the vector's storage; changes are
        // written back through the index.
        Impl::RoutineEntry r = m.routines[i];
        if (!r.handle) continue;
        if (!Alive(r.owner)) {
            r.handle.destroy();
            m.routines[i].handle = {};
            continue;
        }
        auto& p = r.handle.promise();
        bool due = false;
        switch (p.wait) {
        case Routine::promise_type::Wait::Scaled:
            due = m.scaledClock + kDueSlack >= r.resumeAt;
            break;
        case Routine::promise_type::Wait::Unscaled:
            due = m.unscaledClock + kDueSlack >= r.resumeAt;
            break;
        default:
            due = Time::frameCount_ >= r.readyFrame;
            break;
        }
        if (!due) continue;
        // Clears the wait just served. If the routine suspends without setting a new one, the
        // switch below takes the default and resumes it next frame.
        p.wait = Routine::promise_type::Wait::None;
        m.resuming = r.handle;
        r.handle.resume();
        m.resuming = {};
        // The routine may have stopped itself or destroyed its owner meanwhile: free it now it is suspended.
        if (std::exchange(m.resumingStopped, false)) {
            // Drop has already emptied the entry, so only the frame is left to free.
            r.handle.destroy();
            continue;
        }
        if (r.handle.done()) {
            r.handle.destroy();
            m.routines[i].handle = {};
            continue;
        }
        switch (p.wait) {
        case Routine::promise_type::Wait::Scaled:
            // The new wait counts from now, not from the old due time: a 1 s wait due at 1.0 but
            // served at 1.03 is followed by one ending at 2.03.
            m.routines[i].resumeAt = m.scaledClock + p.seconds;
            break;
        case Routine::promise_type::Wait::Unscaled:
            m.routines[i].resumeAt = m.unscaledClock + p.seconds;
            break;
        default:
            m.routines[i].readyFrame = Time::frameCount_ + 1;
            break;
        }
    }
    std::erase_if(m.routines, [](const Impl::RoutineEntry& r) { return !r.handle; });
}

void World::EndOfFrame() {
    Impl& m = *impl_;
    if (!m.timedDestroys.empty()) {
        for (auto& t : m.timedDestroys)
            if (t.due <= m.scaledClock + kDueSlack) {
                if (auto* o = static_cast<Object*>(HandleTable::Resolve(t.target))) ScheduleDestroy(*o, 0.0f);
                // An empty target marks the entry as done, also when the object was already gone.
                t.target = {};
            }
        std::erase_if(m.timedDestroys, [](const Impl::TimedDestroy& t) { return !t.target; });
    }
    // Destruction callbacks may ask for more destruction: keep going until the queue is empty.
    for (int pass = 0; !m.destroyQueue.empty() && pass < 64; ++pass) {
        std::vector<HandleId>& batch = m.destroyBatch;
        batch.swap(m.destroyQueue);
        for (HandleId id : batch) {
            Object* o = static_cast<Object*>(HandleTable::Resolve(id));
            // Already freed, for instance with its parent earlier in this batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                RemoveComponentNow(*c);
        }
        batch.clear();
    }
    // Compacting moves behaviours to new slots, so it is done here, after the frame's list walks.
    // With an update list of 2000 entries it takes more than 500 holes; below 257 it is never
    // done.
    if (m.listHoles > 256 && m.listHoles * 4 > m.updateList.size()) CompactLists();
    if (m.hasPendingScene) {
        // Cleared before the build, so a load requested by an Awake of the new scene is kept for
        // the next end of frame.
        m.hasPendingScene = false;
        std::string name = std::move(m.pendingScene);
        if (SceneManager::Has(name)) {
            std::vector<HandleId> doomed;
            // Only a root's keepOnLoad_ counts; children stay or go with their root.
            for (GameObject* go : objectList_)
                if (!go->transform().parent() && !go->keepOnLoad_) doomed.push_back(go->Handle());
            for (HandleId id : doomed)
                if (auto* go = static_cast<GameObject*>(static_cast<Object*>(HandleTable::Resolve(id))))
                    DestroyNow(*go);
            m.fixedAccumulator = 0;
            Time::levelLoadTime_ = Time::time_;
            // The old scene is gone by now. EndBuild runs Awake and OnEnable, then the systems are
            // told; the Start calls follow in the next frame.
            BeginBuild();
            SceneManager::Build(name);
            EndBuild();
            for (size_t si = 0; si < m.systems.size(); ++si)
                m.systems[si]->SceneLoaded();
            SceneManager::NotifyLoaded();
        } else {
            Log::Error("Scene '" + name +
                       "' couldn't be loaded because it has not been added to the build settings");
        }
    }
}

void World::CompactLists() {
    Impl& m = *impl_;
    auto compact = [](std::vector<Behaviour*>& list, int Behaviour::*slot) {
        size_t out = 0;
        for (Behaviour* b : list)
            if (b) {
                b->*slot = static_cast<int>(out);
                // `out` never passes the entry being read, so packing in place overwrites nothing
                // unread, and the order of calls is kept.
                list[out++] = b;
            }
        list.resize(out);
    };
    compact(m.updateList, &Behaviour::updateSlot_);
    compact(m.lateList, &Behaviour::lateSlot_);
    compact(m.fixedList, &Behaviour::fixedSlot_);
    m.listHoles = 0;
}

void World::LoadSceneNow(std::string_view name) {
    RequestSceneLoad(std::string(name));
    // Also carries out the destructions waiting at this moment, before the scene is replaced.
    EndOfFrame();
}

} // namespace engine
