#pragma once
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast notification without arguments. Subscribe appends; Unsubscribe removes the latest
// registration of that handler; Raise walks a snapshot, so a handler may unsubscribe itself or others.
// A handler whose object (an engine Object) has been destroyed is skipped and dropped.
class Event {
  public:
    template <class T> void Subscribe(T* target, void (T::*method)()) {
        Entry e;
        e.target = target;
        if constexpr (std::is_base_of_v<Object, T>) e.owner = static_cast<Object*>(target)->Handle();
        static_assert(sizeof(method) <= sizeof(e.key), "member pointer too large");
        std::memcpy(e.key, &method, sizeof(method));
        e.call = [target, method] { (target->*method)(); };
        entries_.push_back(std::move(e));
    }
    template <class T> void Unsubscribe(T* target, void (T::*method)()) {
        unsigned char key[16] = {};
        std::memcpy(key, &method, sizeof(method));
        RemoveLatest(target, key);
    }
    void Subscribe(void (*fn)()) {
        Entry e;
        std::memcpy(e.key, &fn, sizeof(fn));
        e.call = fn;
        entries_.push_back(std::move(e));
    }
    void Unsubscribe(void (*fn)()) {
        unsigned char key[16] = {};
        std::memcpy(key, &fn, sizeof(fn));
        RemoveLatest(nullptr, key);
    }

    void Raise();
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        void* target = nullptr;
        HandleId owner;
        unsigned char key[16] = {};
        std::function<void()> call;
    };
    void RemoveLatest(void* target, const unsigned char* key);
    std::vector<Entry> entries_;
};

} // namespace engine
