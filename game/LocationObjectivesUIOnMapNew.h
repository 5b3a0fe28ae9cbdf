#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "model/LocationInfo.h"

namespace engine {
class Animator;
class Image;
class Text;
struct Sprite;
} // namespace engine

namespace pinfolk {

// The second objectives pop-up of the map: the chosen location's title and picture, with the start of
// its mission. Its animator appears with "ObjectivesUIAppear" and goes with "ObjectivesUIClose".
class LocationObjectivesUIOnMapNew : public engine::Behaviour {
  public:
    // Title sizes: short titles (at most kShortTitle characters) and longer ones.
    static constexpr size_t kShortTitle = 30;
    static constexpr int kShortTitleSize = 57;
    static constexpr int kLongTitleSize = 48;

    std::shared_ptr<engine::Sprite> _checkmarkOnSprite;
    std::shared_ptr<engine::Sprite> _checkmarkOffSprite;
    engine::Ref<engine::Image> _checkbox;
    engine::Ref<engine::Image> _objectiveIcon;
    engine::Ref<engine::Text> _objectivesText;
    engine::Ref<engine::Animator> _UIAnimator;
    engine::Ref<engine::GameObject> _objectivesUI;
    engine::Ref<engine::GameObject> _needMoreStarsUI;
    engine::Ref<engine::Text> _needMoreStarsText;

    // Characters of a UTF-8 title.
    static size_t TitleLength(std::string_view title);
    static int TitleSize(std::string_view title);

    void SetObjectives(const LocationInfo& location, int index, std::shared_ptr<engine::Sprite> picture);
    // Does nothing: this pop-up has no need-more-stars state of its own.
    void SetNeedMoreStars(const LocationInfo& location, int stars) {}
    void CloseObjectives();
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
