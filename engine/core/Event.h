#pragma once
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast notification without arguments. Subscribe appends; Unsubscribe removes the latest
// registration of that handler. A handler may subscribe or unsubscribe (itself or others) while the event is
// raised: one added then waits for the next raise, one removed is not called any more. A handler whose
// object (an engine Object) has been destroyed is skipped and dropped. Raise allocates nothing.
class Event {
  public:
    template <class T> void Subscribe(T* target, void (T::*method)()) {
        Entry e;
        e.target = target;
        if constexpr (std::is_base_of_v<Object, T>) e.owner = static_cast<Object*>(target)->Handle();
        static_assert(sizeof(method) <= sizeof(e.key), "member pointer too large");
        std::memcpy(e.key, &method, sizeof(method));
        e.call = [](const Entry& self) {
            void (T::*m)();
            std::memcpy(&m, self.key, sizeof(m));
            (static_cast<T*>(self.target)->*m)();
        };
        entries_.push_back(e);
    }
    template <class T> void Unsubscribe(T* target, void (T::*method)()) {
        unsigned char key[16] = {};
        std::memcpy(key, &method, sizeof(method));
        RemoveLatest(target, key);
    }
    void Subscribe(void (*fn)()) {
        Entry e;
        std::memcpy(e.key, &fn, sizeof(fn));
        e.call = [](const Entry& self) {
            void (*f)();
            std::memcpy(&f, self.key, sizeof(f));
            f();
        };
        entries_.push_back(e);
    }
    void Unsubscribe(void (*fn)()) {
        unsigned char key[16] = {};
        std::memcpy(key, &fn, sizeof(fn));
        RemoveLatest(nullptr, key);
    }

    void Raise();
    void Clear();
    size_t Count() const { return entries_.size() - removed_; }
    bool empty() const { return Count() == 0; }

  private:
    // Plain data: copying one while handlers run costs no allocation.
    struct Entry {
        void* target = nullptr;
        HandleId owner;
        unsigned char key[16] = {};
        void (*call)(const Entry&) = nullptr;
        bool removed = false;
    };
    void RemoveLatest(void* target, const unsigned char* key);
    void Compact();
    std::vector<Entry> entries_;
    // Raises under way (a handler may raise the event again), and entries marked removed meanwhile.
    int raising_ = 0;
    size_t removed_ = 0;
};

} // namespace engine
