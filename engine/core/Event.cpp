/*
 * Calls subscribers in the order they were added and keeps their list consistent while handlers
 * change it. During a raise, removals only mark entries and count them in removed_; the outermost
 * raise erases them at its end.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace engine {

void Event::Raise() {
    if (entries_.empty()) return;
    ++raising_;
    // Entries added by the handlers wait for the next raise; removed ones are marked, not erased, so that
    // the indexes hold while this walks.
    const size_t count = entries_.size();
    bool sawDead = false;
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        // A copy, because a handler that subscribes may make the vector reallocate under a
        // reference.
        const Entry e = entries_[i];
        if (e.removed) continue;
        if (e.owner && !Alive(e.owner)) {
            sawDead = true;
            continue;
        }
        e.call(e);
    }
    --raising_;
    // An inner raise must not erase: the outer one is still walking by index.
    if (raising_ > 0) return;
    if (sawDead)
        for (Entry& e : entries_)
            if (!e.removed && e.owner && !Alive(e.owner)) {
                e.removed = true;
                ++removed_;
            }
    Compact();
}

// During a raise the marks also stop the handlers not yet reached from being called.
void Event::Clear() {
    if (raising_ == 0) {
        entries_.clear();
        removed_ = 0;
        return;
    }
    for (Entry& e : entries_)
        if (!e.removed) {
            e.removed = true;
            ++removed_;
        }
}

void Event::Compact() {
    if (removed_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    removed_ = 0;
}

// Whole keys are compared, which works because both sides zero the bytes that the function pointer
// leaves unused.
void Event::RemoveLatest(void* target, const unsigned char* key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->removed && it->target == target && std::memcmp(it->key, key, sizeof(it->key)) == 0) {
            it->removed = true;
            ++removed_;
            if (raising_ == 0) Compact();
            return;
        }
    }
}

} // namespace engine
