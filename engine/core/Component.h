#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Behaviour;
class Routine;
class Collider;

// Named methods of a behaviour class: what Invoke, SendMessage and animation clip events can call.
struct MethodTable {
    struct Entry {
        std::string name;
        std::function<void(Behaviour&)> call;
    };
    std::vector<Entry> entries;
    const Entry* Find(std::string_view name) const {
        for (const auto& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
};

template <class T>
MethodTable MakeMethods(std::initializer_list<std::pair<const char*, void (T::*)()>> methods) {
    MethodTable table;
    for (const auto& method : methods) {
        auto fn = method.second; // a copy: clang 14 cannot capture a structured binding
        table.entries.push_back({method.first, [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); }});
    }
    return table;
}

// A part of a game object. Lives exactly as long as its object, or until destroyed alone.
class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // True between its attachment and the moment it is destroyed (at the end of a frame).
    bool IsBeingDestroyed() const { return destroyRequested_; }

  private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    bool destroyRequested_ = false;
};

// A component with a lifecycle, called by the frame loop of World (World.h has the whole order).
//  Awake      once, when the object is first active (after the template or scene that made it is built).
//  OnEnable   each time it becomes enabled and its object active in the hierarchy.
//  Start      once, at the beginning of the first frame after it was first enabled.
//  FixedUpdate every fixed step (0.02 s of scaled time) while enabled and started.
//  Update     every frame while enabled and started.
//  LateUpdate every frame after animation, while enabled and started.
//  OnDisable  when disabled, deactivated, or before destruction.
//  OnDestroy  once, when destroyed; its Ref reads as empty afterwards.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    // Named methods this class offers to Invoke, SendMessage and clip events.
    virtual const MethodTable& Methods() const;
    // Calls a named method; false (and one logged line) when this class has none of that name.
    bool CallMethod(std::string_view method);

    // Delayed calls by name, counted in scaled time; they die with the object.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke(); // every pending call of this behaviour
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Routines resume on the frame loop's routine phase and end with their object (or its deactivation).
    HandleId StartCoroutine(Routine routine);
    void StopCoroutine(HandleId routine);
    void StopAllCoroutines();

    // Set when the class overrides the hook, so the frame loop only calls what does something.
    struct Hooks {
        bool update = true, lateUpdate = true, fixedUpdate = true;
    };

  private:
    friend class GameObject;
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool inEnabledState_ = false; // OnEnable ran and OnDisable has not
    Hooks hooks_;
    int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
};

} // namespace engine
