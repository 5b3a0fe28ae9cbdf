/*
 * Copies the character manager's build progress to the slider each frame; the slider keeps its
 * value while either is absent.
 */
#include "ui/CharacterBuildSliderProgress.h"

#include "battle/CharacterManager.h"
#include "engine/widgets/Slider.h"

namespace pinfolk {

void CharacterBuildSliderProgress::Update() {
    const CharacterManager* manager = CharacterManager::Instance;
    engine::Slider* slider = _slider.Get();
    if (manager && slider) slider->set_value(manager->CurrentBuildProgress());
}

} // namespace pinfolk
