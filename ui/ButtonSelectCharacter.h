#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
struct Sprite;
} // namespace engine

namespace pinfolk {

// One unit button of the unit bar: shows its troop's price, marks itself when its troop is the selected
// one, and selects that troop when pressed.
class ButtonSelectCharacter : public engine::Behaviour {
  public:
    static constexpr float kInitDelay = 0.01f;     // seconds after the start
    static constexpr float kSubscribeDelay = 0.1f; // seconds after each enabling
    // Colour of the children of a button the player's level has not reached.
    static constexpr float kFadedAlpha = 0.3f;

    // Index of this button's troop in the army builder's troop list.
    int32_t index = 0;
    engine::Ref<engine::Text> _costText;
    // The selection square; may be empty.
    engine::Ref<engine::Image> _unitSelectSquare;
    std::shared_ptr<engine::Sprite> _squareNormal;
    std::shared_ptr<engine::Sprite> _squareSelected;
    // Player level below which the button is greyed out.
    int32_t _neededLevel = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    const engine::MethodTable& Methods() const override;

    void OnPress();
    void DisablePrice();
    void Init();
    void Subscribe();
    void RefreshSelection();
    void SetSelected(bool on);

  private:
    // Subscribed to the army builder's notification; it is that builder's handle.
    engine::HandleId subscribedTo_;
};

// Sits on every unit button; it has no behaviour.
class ButtonCharacterColors : public engine::Component {};

} // namespace pinfolk
