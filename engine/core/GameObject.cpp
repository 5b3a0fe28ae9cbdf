/*
 * Ties game objects and their components to the World. An object owns its components, the World
 * owns the objects, and most calls here update a flag or check an argument and then hand over to
 * the World, which does the waking, scheduling and destroying. Code that runs scripts must expect
 * them to add or remove components on the way.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Profiler.h"
#include "engine/core/World.h"

namespace engine {

// The Transform bypasses Attach and goes in first, so transform() works before anything else is
// attached.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Popping from the back destroys in reverse order of attachment, so the Transform goes last.
GameObject::~GameObject() {
    // Components go before the object so that their handles are retired while the owner still exists.
    while (!components_.empty())
        components_.pop_back();
}

// The World takes ownership; the returned pointer only refers to the object. It joins the World
// before it is parented.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = World::Get().AddObject(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

// The owner is set before activation because scripts woken there may call gameObject(), which
// dereferences it. Only behaviours have a lifecycle to start; other components are just stored.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) World::Get().ActivateComponent(*b);
}

// Setting the same value again does nothing. The flag changes first, so the World sees the new
// state when it is told.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Get().HierarchyChanged(*this);
}

// Calls the method on each behaviour of this object that offers it, disabled ones included, and
// returns whether one did. Unlike CallMethod it logs nothing when none does.
bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    // The receivers are taken first (a call may add or remove components); on the stack for the usual
    // handful, so that clip events allocate nothing.
    constexpr size_t kLocal = 16;
    HandleId local[kLocal];
    std::vector<HandleId> more;
    size_t count = 0;
    for (auto& c : components_)
        if (dynamic_cast<Behaviour*>(c.get())) {
            if (count < kLocal)
                local[count] = c->Handle();
            else
                more.push_back(c->Handle());
            ++count;
        }
    for (size_t i = 0; i < count; ++i) {
        // With 20 behaviours, 16 handles sit in local and 4 in more, so index 17 reads more[1].
        const HandleId id = i < kLocal ? local[i] : more[i - kLocal];
        // Resolved just before its call, so a component destroyed by an earlier receiver gives
        // null and is skipped. The downcast holds because only behaviours were collected.
        auto* b = static_cast<Behaviour*>(static_cast<Object*>(HandleTable::Resolve(id)));
        if (!b) continue;
        if (const MethodTable::Entry* e = b->Methods().Find(method)) {
            any = true;
            ProfileScope scope(FramePhase::Scripts);
            e->call(*b);
        }
    }
    return any;
}

// A linear walk over the World's objects that returns the first match. Inactive objects and those
// already due for destruction are passed over, as in the two tag searches below.
GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* go : World::Get().Objects())
        if (go->activeInHierarchy_ && !go->destroyRequested_ && go->name_ == name) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : World::Get().Objects())
        if (go->activeInHierarchy_ && !go->destroyRequested_ && go->tag_ == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Get().Objects())
        if (go->activeInHierarchy_ && !go->destroyRequested_ && go->tag_ == tag) out.push_back(go);
    return out;
}

// The object stays valid after this call until the World carries out the request; a null pointer
// is ignored.
void Destroy(GameObject* object, float delaySeconds) {
    if (object) World::Get().ScheduleDestroy(*object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
    if (!component) return;
    // The object keeps a raw pointer to its Transform for life, and transform() would dangle if
    // that went alone.
    assert(!dynamic_cast<Transform*>(component) && "a Transform is destroyed only with its object");
    World::Get().ScheduleDestroy(*component, delaySeconds);
}

void DestroyImmediate(GameObject* object) {
    if (object) World::Get().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject& object) {
    // Only a root decides what survives; marking a child takes effect once it is detached.
    object.keepOnLoad_ = true;
    Transform* root = object.transform().root();
    if (root == &object.transform()) return;
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
}

// ---- Component and Behaviour ----

Transform& Component::transform() const {
    // The owner is not checked: Attach sets it, or the GameObject constructor for a Transform, so
    // these accessors cannot be used in a component's own constructor.
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->CompareTag(t);
}

// On an inactive object only the flag is stored, and no hook runs. OnDisable runs only if OnEnable
// did.
void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (value) {
        World::Get().ActivateComponent(*this);
    } else if (inEnabledState_) {
        // Cleared before the hook, so that a handler which toggles enabled again cannot get a
        // second OnDisable for the same enable.
        inEnabledState_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

// The default for classes without named methods: one shared empty table, static so that the
// returned reference stays valid.
const MethodTable& Behaviour::Methods() const {
    static const MethodTable none;
    return none;
}

bool Behaviour::CallMethod(std::string_view method) {
    if (const MethodTable::Entry* e = Methods().Find(method)) {
        e->call(*this);
        return true;
    }
    Log::Error("No method " + std::string(method) + " on " + name());
    return false;
}

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
    // A negative repeat marks a single call.
    World::Get().ScheduleInvoke(*this, method, delaySeconds, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    // A repeat of zero or less would run every frame for ever: treat it as a single call.
    World::Get().ScheduleInvoke(*this, method, delaySeconds, repeatSeconds > 0.0f ? repeatSeconds : -1.0f);
}

// The last argument chooses between one name and all of them; when it is true the name is left
// empty. HasInvoke below takes the same pair.
void Behaviour::CancelInvoke(std::string_view method) {
    World::Get().CancelInvokes(*this, method, false);
}
void Behaviour::CancelInvoke() {
    World::Get().CancelInvokes(*this, {}, true);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return World::Get().HasInvoke(*this, method, false);
}
bool Behaviour::IsInvoking() const {
    return World::Get().HasInvoke(*this, {}, true);
}

// The routine is moved into the World; the handle returned is what StopCoroutine needs to end it.
HandleId Behaviour::StartCoroutine(Routine routine) {
    return World::Get().StartRoutine(*this, std::move(routine));
}
// The handle alone identifies the routine, whereas StopAllCoroutines goes by this behaviour.
void Behaviour::StopCoroutine(HandleId routine) {
    World::Get().StopRoutine(routine);
}
void Behaviour::StopAllCoroutines() {
    World::Get().StopRoutines(*this);
}

} // namespace engine
