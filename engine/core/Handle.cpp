#include "engine/core/Handle.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    // Slot 0 is never issued, so an id of all zeros always reads as none. Never freed: objects held by
    // other statics retire their handles during static destruction.
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

HandleId HandleTable::Issue(void* target) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        // Every slot may come back to the free list: room for all of them now keeps retiring (the destroy
        // path) free of allocation.
        if (free.capacity() < slots.capacity()) free.reserve(slots.capacity());
    }
    slots[index].target = target;
    return {index, slots[index].generation};
}

void HandleTable::Retire(HandleId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& s = slots[id.index];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;
    FreeList().push_back(id.index);
}

} // namespace engine
