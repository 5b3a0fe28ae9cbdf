/*
 * Picks the object's pose, Animators before legacy Animations; the first enabled component
 * decides, even when its own pose has no clip.
 */
#include "engine/animation/AnimationPose.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

AnimationPose CurrentPose(const GameObject& object) {
    for (Animator* a : object.GetComponents<Animator>())
        if (a->enabled()) return a->pose();
    for (Animation* a : object.GetComponents<Animation>())
        if (a->enabled()) return a->pose();
    return {};
}

} // namespace engine
