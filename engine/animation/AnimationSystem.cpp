#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Workers.h"

namespace engine {

namespace {
// Below this a range costs less than handing it to another thread.
constexpr size_t kMinGrain = 64;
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

void AnimationSystem::AnimationStep(float delta) {
    const size_t animatorCount = animators_.size();
    const size_t animationCount = animations_.size();
    const size_t total = animatorCount + animationCount;
    Workers::Get().ParallelFor(total, kMinGrain, [&](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i) {
            if (i < animatorCount) {
                Entry<Animator>& e = animators_[i];
                e.withEvents = e.component && Alive(e.id) && !e.component->Step(delta, false);
            } else {
                Entry<Animation>& e = animations_[i - animatorCount];
                e.withEvents = e.component && Alive(e.id) && !e.component->Step(delta, false);
            }
        }
    });
    StepWithEvents(animators_, animatorCount, delta);
    StepWithEvents(animations_, animationCount, delta);
    if (holes_ > 0) {
        Compact(animators_);
        Compact(animations_);
        holes_ = 0;
    }
}

} // namespace engine
