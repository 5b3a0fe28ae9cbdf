#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast of handlers taking `Args` (a control's onClick, onValueChanged). Handlers run in the order
// they were added; Invoke walks a snapshot, so a handler may add or remove handlers. A member handler whose
// object (an engine Object) has been destroyed is skipped and dropped.
template <class... Args> class Signal {
  public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = uint32_t; // never zero

    ListenerId AddListener(Handler handler) { return Add(std::move(handler), HandleId{}); }

    template <class T> ListenerId AddListener(T* target, void (T::*method)(Args...)) {
        HandleId owner;
        if constexpr (std::is_base_of_v<Object, T>) owner = static_cast<Object*>(target)->Handle();
        return Add([target, method](Args... args) { (target->*method)(args...); }, owner);
    }

    void RemoveListener(ListenerId id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.owner && !Alive(e.owner)) {
                RemoveListener(e.id);
                continue;
            }
            if (!Contains(e.id)) continue; // removed by an earlier handler
            e.call(args...);
        }
    }

  private:
    struct Entry {
        ListenerId id = 0;
        HandleId owner;
        Handler call;
    };
    ListenerId Add(Handler handler, HandleId owner) {
        entries_.push_back({++lastId_, owner, std::move(handler)});
        return lastId_;
    }
    bool Contains(ListenerId id) const {
        for (const Entry& e : entries_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
};

} // namespace engine
