/*
 * Fills a map pop-up with a location's title and picture, then plays its appearing animation. The
 * font size follows from the title's length in characters, not bytes, so text in multi-byte
 * scripts is not shrunk too early.
 */
#include "game/LocationObjectivesUIOnMapNew.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace pinfolk {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

} // namespace

size_t LocationObjectivesUIOnMapNew::TitleLength(std::string_view title) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
    // once by its lead byte: "关卡7" has 7 bytes and gives 3. An empty title gives 0.
    for (const char c : title)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

int LocationObjectivesUIOnMapNew::TitleSize(std::string_view title) {
    // The limit is inclusive: 30 characters get size 57, 31 get 48.
    return TitleLength(title) <= kShortTitle ? kShortTitleSize : kLongTitleSize;
}

void LocationObjectivesUIOnMapNew::SetObjectives(const LocationInfo& location, int,
                                                 std::shared_ptr<engine::Sprite> picture) {
    Show(_objectivesUI, true);
    Show(_needMoreStarsUI, false);
    const std::string& title = location.title();
    engine::Log::Info(std::to_string(TitleLength(title)));
    if (engine::Text* text = _objectivesText.Get()) {
        text->set_text(title);
        // Set on every call, so a short title shown after a long one returns to the larger size.
        text->set_fontSize(TitleSize(title));
    }
    if (engine::Image* icon = _objectiveIcon.Get()) icon->set_sprite(std::move(picture));
    if (engine::Animator* animator = _UIAnimator.Get()) animator->Play("ObjectivesUIAppear");
}

void LocationObjectivesUIOnMapNew::CloseObjectives() {
    if (engine::Animator* animator = _UIAnimator.Get()) animator->Play("ObjectivesUIClose");
}

const engine::MethodTable& LocationObjectivesUIOnMapNew::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<LocationObjectivesUIOnMapNew>(
        {{"CloseObjectives", &LocationObjectivesUIOnMapNew::CloseObjectives}});
    return table;
}

} // namespace pinfolk
