/*
 * Collects clip names once at the start, then draws a button for each on every GUI pass and passes
 * a click on to the model's animation.
 */
#include "ui/AnimationPreviewButtons.h"

#include <algorithm>

#include "engine/animation/Animation.h"

namespace pinfolk {

void buttons::Start() {
    if (engine::GameObject* model = go.Get())
        if (const engine::Animation* animation = model->GetComponentInChildren<engine::Animation>())
            for (size_t i = 0; i < animation->GetClipCount(); ++i)
                clipNames.push_back(animation->GetState(i).name());
    buttonCount = kMaxButtons;
}

// Index 12 is the third button of the second row: column 12 - 10 = 2, so x is 20 + 2 * 110 = 240
// and y is 120.
engine::Rect buttons::ButtonRect(int32_t index) {
    const bool first = index < kFirstRow;
    const float column = static_cast<float>(first ? index : index - kFirstRow);
    return {kLeft + kStep * column, first ? kFirstRowY : kSecondRowY, kWidth, kHeight};
}

void buttons::OnGUI() {
    // With 20 clips only 18 buttons appear; before the start the count is 0 and none do.
    const int32_t shown = std::min(buttonCount, static_cast<int32_t>(clipNames.size()));
    for (int32_t i = 0; i < shown; ++i)
        if (engine::GUI::Button(ButtonRect(i), clipNames[static_cast<size_t>(i)])) Press(i);
}

// An index outside the clip list, or a model without an animation, does nothing.
void buttons::Press(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(clipNames.size())) return;
    engine::GameObject* model = go.Get();
    engine::Animation* animation = model ? model->GetComponent<engine::Animation>() : nullptr;
    if (!animation) return;
    animation->set_wrapMode(engine::WrapMode::Loop);
    animation->CrossFade(clipNames[static_cast<size_t>(index)]);
}

} // namespace pinfolk
