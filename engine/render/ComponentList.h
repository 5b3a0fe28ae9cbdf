#pragma once
#include <vector>

namespace engine {

// The enabled components of one kind, for the render system to walk without looking them up. Add and
// Remove are O(1); removal moves the last entry into the hole, so the order is not kept.
template <class T> class ComponentList {
  public:
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        auto i = static_cast<size_t>(slot);
        items_[i] = items_.back();
        slots_[i] = slots_.back();
        *slots_[i] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }

  private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

} // namespace engine
