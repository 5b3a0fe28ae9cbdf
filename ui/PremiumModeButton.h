#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/PremiumMode.h"

namespace engine {
class Text;
} // namespace engine

namespace pinfolk {

// A battle-screen button that enters one of the hands-on modes; its label reads "Use".
class PremiumModeButton : public engine::Behaviour {
  public:
    PremiumMode _mode = PremiumMode::SniperMode;
    engine::Ref<engine::Text> modeLabel;

    void OnPress();

    void Start() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
