#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// A named thing in a scene: a transform plus components. Created with GameObject::Create, removed with
// Destroy (at the end of the frame) or DestroyImmediate; owned by the World.
class GameObject final : public Object {
  public:
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            Behaviour::Hooks h;
            h.update = !std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>;
            h.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>;
            h.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>;
            SetHooks(*raw, h);
        }
        Attach(std::move(owned));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsBeingDestroyed()) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every behaviour of this object that offers it; false when none did.
    bool SendMessage(std::string_view method);

    // Finders over the whole world. Find and FindWithTag return active objects only.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool IsBeingDestroyed() const { return destroyRequested_; }
    bool dontDestroyOnLoad() const { return keepOnLoad_; }

    ~GameObject() override;

  private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    friend void DontDestroyOnLoad(GameObject&);
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    // This object's components of type T that are not being destroyed, added to `out`.
    template <class T> void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsBeingDestroyed()) out.push_back(p);
    }
    static void SetHooks(Behaviour& b, const Behaviour::Hooks& h) { b.hooks_ = h; }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true; // cached: this and every ancestor active
    bool destroyRequested_ = false;
    bool keepOnLoad_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t worldIndex_ = 0;
};

// Removal at the end of the frame (after `delaySeconds` of scaled time, if given): the object with its
// children, or one component. OnDisable and OnDestroy run then; Refs read as empty afterwards.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
// Removal now; for tools and tests, not for code that runs inside a world step.
void DestroyImmediate(GameObject* object);
// Keeps a root object (and its children) through scene loads.
void DontDestroyOnLoad(GameObject& object);

template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- templates ----

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children())
        if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto walk = [&](auto& self, const GameObject& go) -> void {
        if (!includeInactive && !go.activeInHierarchy()) return;
        go.AppendComponents(out);
        for (Transform* child : go.transform_->children())
            self(self, child->gameObject());
    };
    walk(walk, *this);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

} // namespace engine
