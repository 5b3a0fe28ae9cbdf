/*
 * Finds and hides the button's stats child at the start, and shows the build queue's badge only
 * while something is queued; the text is written even for 0.
 */
#include "battle/buttonStats.h"

#include <string>

#include "engine/widgets/Text.h"

namespace pinfolk {

void buttonStats::Start() {
    if (engine::Transform* stats = transform().Find(kStatsChild)) {
        statsPanel = &stats->gameObject();
        stats->gameObject().SetActive(false);
    }
}

void buttonStats::ShowQueued(int count) {
    if (engine::GameObject* badge = BuildQueueVisuals.Get()) badge->SetActive(count > 0);
    if (engine::Text* text = BuildQueueText.Get()) text->set_text(std::to_string(count));
}

} // namespace pinfolk
