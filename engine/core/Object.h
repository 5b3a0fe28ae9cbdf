#pragma once
#include <string>
#include <type_traits>

#include "engine/core/Handle.h"

namespace engine {

// Base of everything a Ref can point at: game objects and components.
class Object {
  public:
    Object() : handle_(HandleTable::Issue(this)) {}
    virtual ~Object() { HandleTable::Retire(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId Handle() const { return handle_; }

  private:
    HandleId handle_;
};

// A handle to an object or component that reads as empty once its target is destroyed.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Handle() : HandleId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const { return static_cast<T*>(static_cast<Object*>(HandleTable::Resolve(id_))); }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    HandleId Id() const { return id_; }
    void Reset() { id_ = {}; }

  private:
    HandleId id_;
};

// True while the object behind the pointer has not been destroyed (a null pointer is not alive).
inline bool Alive(HandleId id) {
    return HandleTable::Resolve(id) != nullptr;
}

} // namespace engine
