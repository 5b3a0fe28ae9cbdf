#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Workers.h"

namespace engine {

namespace {
// Below this a chunk costs less than handing it to another thread.
constexpr size_t kMinGrain = 64;
constexpr size_t kChunksPerThread = 4;
} // namespace

AnimationSystem& AnimationSystem::Get() {
    static AnimationSystem system;
    return system;
}

void InstallAnimation() {
    World::Get().AddSystem(&AnimationSystem::Get());
}

void AnimationSystem::Add(Animator& a) {
    if (a.slot_ >= 0) return;
    a.slot_ = static_cast<int>(animators_.size());
    animators_.push_back({a.Handle(), &a});
    KeepRoom();
}

void AnimationSystem::Remove(Animator& a) {
    if (a.slot_ < 0) return;
    animators_[a.slot_] = {};
    a.slot_ = -1;
    ++holes_;
}

void AnimationSystem::Add(Animation& a) {
    if (a.slot_ >= 0) return;
    a.slot_ = static_cast<int>(animations_.size());
    animations_.push_back({a.Handle(), &a});
    KeepRoom();
}

void AnimationSystem::KeepRoom() {
    if (later_.size() < animators_.size() + animations_.size())
        later_.resize(animators_.capacity() + animations_.capacity());
}

void AnimationSystem::Remove(Animation& a) {
    if (a.slot_ < 0) return;
    animations_[a.slot_] = {};
    a.slot_ = -1;
    ++holes_;
}

template <class T> void AnimationSystem::Compact(std::vector<Entry<T>>& list) {
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].component || !Alive(list[i].id)) continue;
        list[i].component->slot_ = static_cast<int>(out);
        list[out++] = list[i];
    }
    list.resize(out);
}

void AnimationSystem::StepWithEvents(size_t begin, uint32_t count, size_t animatorCount, float delta) {
    // Events run game code that may enable, disable or destroy animated objects (and so add to the lists):
    // every entry is checked before use, and copied, as a list may grow under it.
    for (size_t k = begin; k < begin + count; ++k) {
        const size_t i = later_[k];
        if (i < animatorCount) {
            if (Entry<Animator> e = animators_[i]; e.component && Alive(e.id)) e.component->Step(delta);
        } else if (Entry<Animation> e = animations_[i - animatorCount]; e.component && Alive(e.id)) {
            e.component->Step(delta);
        }
    }
}

template <class T> bool AnimationSystem::StepQuiet(const Entry<T>& e, float delta) {
    return !e.component || !Alive(e.id) || e.component->Step(delta, false);
}

uint32_t AnimationSystem::StepQuietly(size_t begin, size_t end, float delta) {
    const size_t animatorCount = animators_.size();
    uint32_t left = 0;
    for (size_t i = begin; i < end; ++i) {
        const bool quiet = i < animatorCount ? StepQuiet(animators_[i], delta)
                                             : StepQuiet(animations_[i - animatorCount], delta);
        if (!quiet) later_[begin + left++] = static_cast<uint32_t>(i);
    }
    return left;
}

void AnimationSystem::AnimationStep(float delta) {
    const size_t animatorCount = animators_.size();
    const size_t animationCount = animations_.size();
    const size_t total = animatorCount + animationCount;
    Workers& workers = Workers::Get();
    const size_t threads = static_cast<size_t>(workers.threads());
    const size_t chunks = std::min(threads * kChunksPerThread, (total + kMinGrain - 1) / kMinGrain);
    const size_t lists = threads == 1 || chunks <= 1 ? 1 : chunks;
    if (laterCount_.size() < lists) laterCount_.resize(std::max(lists, threads * kChunksPerThread));
    if (lists == 1) {
        laterCount_[0] = StepQuietly(0, total, delta);
    } else {
        // A step costs little beside fetching the component's state, so each chunk of the list goes to the
        // same thread frame after frame, where that state already is; chunks a thread has not come for
        // are taken by the others.
        if (chunks > claimCapacity_) {
            claims_ = std::make_unique<std::atomic<uint32_t>[]>(chunks);
            claimCapacity_ = chunks;
        }
        const uint32_t stamp = ++claimStamp_;
        auto take = [&](size_t chunk) {
            if (claims_[chunk].exchange(stamp, std::memory_order_relaxed) == stamp) return;
            laterCount_[chunk] = StepQuietly(chunk * total / chunks, (chunk + 1) * total / chunks, delta);
        };
        workers.ParallelFor(threads, 1, [&](size_t, size_t, int worker) {
            for (size_t c = static_cast<size_t>(worker); c < chunks; c += threads)
                take(c);
            for (size_t c = 0; c < chunks; ++c)
                take(c);
        });
    }
    // Chunks are consecutive stretches of the lists: theirs in chunk order is list order.
    for (size_t c = 0; c < lists; ++c)
        StepWithEvents(c * total / lists, laterCount_[c], animatorCount, delta);
    if (holes_ > 0) {
        Compact(animators_);
        Compact(animations_);
        holes_ = 0;
    }
}

} // namespace engine
