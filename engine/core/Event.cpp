#include "engine/core/Event.h"

namespace engine {

void Event::Raise() {
    if (entries_.empty()) return;
    // Handlers may subscribe or unsubscribe while we walk: walk a copy, as a delegate list would.
    std::vector<Entry> snapshot = entries_;
    bool sawDead = false;
    for (const Entry& e : snapshot) {
        if (e.owner && !Alive(e.owner)) {
            sawDead = true;
            continue;
        }
        e.call();
    }
    if (sawDead) std::erase_if(entries_, [](const Entry& e) { return e.owner && !Alive(e.owner); });
}

void Event::RemoveLatest(void* target, const unsigned char* key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->target == target && std::memcmp(it->key, key, sizeof(it->key)) == 0) {
            entries_.erase(std::next(it).base());
            return;
        }
    }
}

} // namespace engine
