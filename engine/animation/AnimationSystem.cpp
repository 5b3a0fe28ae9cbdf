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

template <class T>
void AnimationSystem::StepWithEvents(std::vector<Entry<T>>& list, size_t count, float delta) {
    // Events run game code that may enable, disable or destroy animated objects (and so add to the list):
    // walk by index over what was registered when the step began, and check every entry before use.
    for (size_t i = 0; i < count; ++i) {
        if (!list[i].withEvents) continue;
        list[i].withEvents = false;
        if (Entry<T> e = list[i]; e.component && Alive(e.id)) e.component->Step(delta);
    }
}

void AnimationSystem::StepQuietly(size_t begin, size_t end, float delta) {
    const size_t animatorCount = animators_.size();
    for (size_t i = begin; i < end; ++i) {
        // An entry is written only when its step is left for later: the list's lines stay clean.
        if (i < animatorCount) {
            Entry<Animator>& e = animators_[i];
            if (e.component && Alive(e.id) && !e.component->Step(delta, false)) e.withEvents = true;
        } else {
            Entry<Animation>& e = animations_[i - animatorCount];
            if (e.component && Alive(e.id) && !e.component->Step(delta, false)) e.withEvents = true;
        }
    }
}

void AnimationSystem::AnimationStep(float delta) {
    const size_t animatorCount = animators_.size();
    const size_t animationCount = animations_.size();
    const size_t total = animatorCount + animationCount;
    Workers& workers = Workers::Get();
    const size_t threads = static_cast<size_t>(workers.threads());
    const size_t chunks = std::min(threads * kChunksPerThread, (total + kMinGrain - 1) / kMinGrain);
    if (threads == 1 || chunks <= 1) {
        StepQuietly(0, total, delta);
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
            StepQuietly(chunk * total / chunks, (chunk + 1) * total / chunks, delta);
        };
        workers.ParallelFor(threads, 1, [&](size_t, size_t, int worker) {
            for (size_t c = static_cast<size_t>(worker); c < chunks; c += threads)
                take(c);
            for (size_t c = 0; c < chunks; ++c)
                take(c);
        });
    }
    StepWithEvents(animators_, animatorCount, delta);
    StepWithEvents(animations_, animationCount, delta);
    if (holes_ > 0) {
        Compact(animators_);
        Compact(animations_);
        holes_ = 0;
    }
}

} // namespace engine
