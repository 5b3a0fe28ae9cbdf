#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace pinfolk {

// Measures the frame rate over intervals and shows it on the label of its own object. The last
// measurement stays readable in `FrameRate::fps` across scenes.
class HUDFPS : public engine::Behaviour {
  public:
    // Seconds per measurement.
    float updateInterval = 0.5f;
    engine::Ref<engine::Text> _text;
    float accum = 0.0f;
    int frames = 0;
    float timeLeft = 0.0f;

    void Start() override;
    // Frames of zero game time (a paused game) are left out of the measurement.
    void Update() override;
};

} // namespace pinfolk
