#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

class Animator;
class Animation;

// Steps every enabled Animator and legacy Animation in the animation phase of the frame, with the scaled
// frame time. Components enter and leave it in OnEnable and OnDisable; one enabled during the step is
// stepped from the next frame on. The steps run on the workers; a component whose step passes a clip
// event is stepped afterwards on the calling thread, animators before animations, each list in the order
// its components were enabled, so events fire in the same order for any number of threads.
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
        bool withEvents = false; // left for the calling thread by this frame's parallel part
    };
    template <class T> void Compact(std::vector<Entry<T>>& list);
    void StepQuietly(size_t begin, size_t end, float delta);
    template <class T> void StepWithEvents(std::vector<Entry<T>>& list, size_t count, float delta);

    std::vector<Entry<Animator>> animators_;
    std::vector<Entry<Animation>> animations_;
    size_t holes_ = 0;
    // Which frame's step took each chunk of the list.
    std::unique_ptr<std::atomic<uint32_t>[]> claims_;
    size_t claimCapacity_ = 0;
    uint32_t claimStamp_ = 0;
};

// Registers the animation system with the world, once; later calls do nothing.
void InstallAnimation();

} // namespace engine
