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
    };
    template <class T> void Compact(std::vector<Entry<T>>& list);
    // False when the step was left for later: it would raise an event.
    template <class T> static bool StepQuiet(const Entry<T>& e, float delta);
    // Room in later_ for every entry, made when an entry is added rather than in a step.
    void KeepRoom();
    // Steps entries begin..end (over the animators, then the animations) without events; those whose step
    // would raise one are listed from later_[begin] on. Returns how many.
    uint32_t StepQuietly(size_t begin, size_t end, float delta);
    // The steps left for the calling thread: `count` indices from later_[begin] on.
    void StepWithEvents(size_t begin, uint32_t count, size_t animatorCount, float delta);

    std::vector<Entry<Animator>> animators_;
    std::vector<Entry<Animation>> animations_;
    size_t holes_ = 0;
    // Indices of the steps a chunk left for the calling thread, from the chunk's first index on, and how many
    // each chunk left.
    std::vector<uint32_t> later_;
    std::vector<uint32_t> laterCount_;
    // Which frame's step took each chunk of the list.
    std::unique_ptr<std::atomic<uint32_t>[]> claims_;
    size_t claimCapacity_ = 0;
    uint32_t claimStamp_ = 0;
};

// Registers the animation system with the world, once; later calls do nothing.
void InstallAnimation();

} // namespace engine
