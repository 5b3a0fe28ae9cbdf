#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
struct Sprite;
} // namespace engine

namespace pinfolk {

// A button that promotes one of the maker's other apps, drawn at random, and opens its store page when
// tapped. Held back in the first three loads of a run and below level 4.
class MoreAppsButton : public engine::Behaviour {
  public:
    static inline MoreAppsButton* Instance = nullptr;
    // Starts of a MoreAppsButton in this run.
    static inline int _levelLoadCounter = 0;
    static constexpr int kFirstShownLoad = 4;
    static constexpr int kFirstShownLevel = 4;

    engine::Ref<engine::GameObject> _buttonGO;
    engine::Ref<engine::Image> _image;
    // One picture and one store address per promoted app, in the same order.
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;
    std::vector<std::string> _urls;
    // -1 while none is chosen.
    int selectedIndex = -1;

    void OnPressMoreApps();
    void SetButtonActive(bool active);

    void Start() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;
};

// Asks the player, 0.01 s after it starts, to rate the game, through the device's rating prompt, which
// decides by its own launch and hour counts whether to show now.
class Review : public engine::Behaviour {
  public:
    static constexpr int kLaunchesUntilPrompt = 2;
    static constexpr int kHoursUntilPrompt = 1;
    static constexpr int kHoursBetweenPrompts = 1;

    void AskForReview();

    void Start() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
