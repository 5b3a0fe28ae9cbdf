/*
 * Switches a map pop-up between two panels that exclude each other and plays its animations.
 * Either setter picks the panel first and then starts the same appearing animation; neither reads
 * the location it is given.
 */
#include "game/LocationObjectivesUIOnMap.h"

#include "engine/animation/Animator.h"

namespace pinfolk {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

} // namespace

void LocationObjectivesUIOnMap::SetObjectives(const LocationInfo&) {
    Show(_objectivesUI, true);
    Show(_needMoreStarsUI, false);
    if (engine::Animator* animator = _UIAnimator.Get()) animator->Play("ObjectivesUIAppear");
}

void LocationObjectivesUIOnMap::SetNeedMoreStars(const LocationInfo&, int) {
    Show(_objectivesUI, false);
    Show(_needMoreStarsUI, true);
    if (engine::Animator* animator = _UIAnimator.Get()) animator->Play("ObjectivesUIAppear");
}

// Only the animation is started: both panels keep their active state, and the next setter call
// chooses between them again.
void LocationObjectivesUIOnMap::CloseObjectives() {
    if (engine::Animator* animator = _UIAnimator.Get()) animator->Play("ObjectivesUIClose");
}

const engine::MethodTable& LocationObjectivesUIOnMap::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<LocationObjectivesUIOnMap>(
        {{"CloseObjectives", &LocationObjectivesUIOnMap::CloseObjectives}});
    return table;
}

} // namespace pinfolk
