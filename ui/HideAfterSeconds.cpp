/*
 * Notes the unscaled time on enabling and deactivates the object once `seconds` have passed;
 * enabling it again restarts the count.
 */
#include "ui/HideAfterSeconds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace pinfolk {

void HideAfterSeconds::OnEnable() {
    shownAt_ = engine::Time::unscaledTime();
}

void HideAfterSeconds::Update() {
    if (engine::Time::unscaledTime() - shownAt_ >= seconds) gameObject().SetActive(false);
}

} // namespace pinfolk
