#pragma once
#include "engine/core/Component.h"

namespace pinfolk {

// Hides its object again a while after each time it is shown (a cover that clears itself). Counts
// unscaled time, so a pause or a message that stops the game does not keep it up.
class HideAfterSeconds : public engine::Behaviour {
  public:
    // Unscaled seconds; >= 0.
    float seconds = 0.5f;

    void OnEnable() override;
    void Update() override;

  private:
    float shownAt_ = 0.0f;
};

} // namespace pinfolk
