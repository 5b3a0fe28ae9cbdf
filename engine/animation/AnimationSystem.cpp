#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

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

void AnimationSystem::AnimationStep(float delta) {
    // Clip events run game code that may enable, disable or destroy animated objects: walk by index over
    // what was registered when the step began, and check every entry before use.
    const size_t animatorCount = animators_.size();
    for (size_t i = 0; i < animatorCount; ++i)
        if (Entry<Animator> e = animators_[i]; e.component && Alive(e.id)) e.component->Step(delta);
    const size_t animationCount = animations_.size();
    for (size_t i = 0; i < animationCount; ++i)
        if (Entry<Animation> e = animations_[i]; e.component && Alive(e.id)) e.component->Step(delta);
    if (holes_ > 0) {
        Compact(animators_);
        Compact(animations_);
        holes_ = 0;
    }
}

} // namespace engine
