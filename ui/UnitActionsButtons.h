#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
} // namespace engine

namespace pinfolk {

// The attack and defend buttons of the battle screen: they give the player's army its order and show the
// order in force, whose button cannot be pressed again.
class UnitActionsButtons : public engine::Behaviour {
  public:
    engine::Color _colorSelected = engine::Color::White();
    engine::Color _colorSelectable{1, 1, 1, 0.6f};
    engine::Ref<engine::Image> _imageAttack;
    engine::Ref<engine::Image> _imageDefense;
    engine::Ref<engine::Button> _buttonAttack;
    engine::Ref<engine::Button> _buttonDefnse;
    engine::Ref<engine::GameObject> _circleAttack;
    engine::Ref<engine::GameObject> _circleDefense;
    // Shown only in locations that offer the orders.
    engine::Ref<engine::GameObject> _showUnitActionsBackground;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    const engine::MethodTable& Methods() const override;

    void OnSelectAttack();
    void OnSelectDefense();
    void UpdateButtons();

  private:
    void SetButton(bool selected, engine::Image* image, engine::Button* button, engine::GameObject* circle);
    bool subscribed_ = false;
};

} // namespace pinfolk
