#pragma once
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace engine {

class GameObject;

// What the renderer needs to pose a figure this frame, read from an Animator or a legacy Animation after
// the animation step. Sample `clip` at `clipTime`; while a cross-fade runs, also sample `previousClip` at
// `previousClipTime` and mix the two, `weight` for `clip` and 1 - weight for `previousClip`.
// The clip pointers stay valid while the component that gave the pose lives; read the pose every frame.
struct AnimationPose {
    const AnimationClip* clip = nullptr; // none: nothing plays and the figure stands in its rest pose
    float clipTime = 0.0f;               // seconds into `clip`, in [0, length]: already wrapped or clamped
    float normalizedTime = 0.0f;         // unwrapped time / length: grows past 1 on a looping clip
    const AnimationClip* previousClip = nullptr; // the clip fading out; none when no cross-fade runs
    float previousClipTime = 0.0f;               // seconds into `previousClip`, in [0, length]
    float weight = 1.0f;                         // share of `clip`, in [0, 1]; 1 without a cross-fade

    bool playing() const { return clip != nullptr; }
    std::string_view clipName() const { return clip ? std::string_view(clip->name()) : std::string_view(); }
    std::string_view previousClipName() const {
        return previousClip ? std::string_view(previousClip->name()) : std::string_view();
    }
};

// The pose of the first enabled Animator of the object, else of its first enabled legacy Animation;
// an empty pose when it has neither.
AnimationPose CurrentPose(const GameObject& object);

} // namespace engine
