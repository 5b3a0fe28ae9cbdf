#pragma once
#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

// A generational id: index into the handle table and the generation it was issued in. Zero is none.
struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const HandleId&) const = default;
};

// Every object and component owns one slot; a slot's generation moves on when its owner is destroyed,
// so every id issued before reads as none from then on.
class HandleTable {
  public:
    static HandleId Issue(void* target);
    static void Retire(HandleId id);
    static void* Resolve(HandleId id) {
        auto& slots = Slots();
        if (id.generation == 0 || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }

  private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

} // namespace engine
