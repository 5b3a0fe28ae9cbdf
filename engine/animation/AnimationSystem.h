#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

class Animator;
class Animation;

// Steps every enabled Animator and legacy Animation in the animation phase of the frame, with the scaled
// frame time. Components enter and leave it in OnEnable and OnDisable; one enabled during the step is
// stepped from the next frame on.
class AnimationSystem final : public System {
  public:
    static AnimationSystem& Get();
    void AnimationStep(float delta) override;

    void Add(Animator& a);
    void Remove(Animator& a);
    void Add(Animation& a);
    void Remove(Animation& a);
    size_t Count() const { return animators_.size() + animations_.size() - holes_; }

  private:
    template <class T> struct Entry {
        HandleId id;
        T* component = nullptr;
    };
    template <class T> void Compact(std::vector<Entry<T>>& list);

    std::vector<Entry<Animator>> animators_;
    std::vector<Entry<Animation>> animations_;
    size_t holes_ = 0;
};

// Registers the animation system with the world, once; later calls do nothing.
void InstallAnimation();

} // namespace engine
