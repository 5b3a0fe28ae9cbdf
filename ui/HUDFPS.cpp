/*
 * Averages the frame rate over an interval, then writes it to the shared value and a coloured
 * label. Each counted frame adds its own rate, and a finished interval resets the sums.
 */
#include "ui/HUDFPS.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/widgets/Text.h"
#include "model/BattleOutcome.h"

namespace pinfolk {

void HUDFPS::Start() {
    // A Text on this object is required even when `_text` points to another label.
    engine::Text* own = GetComponent<engine::Text>();
    if (!own) {
        engine::Log::Info("UtilityFramesPerSecond needs a Text component!");
        set_enabled(false);
        return;
    }
    if (!_text) _text = own;
    timeLeft = updateInterval;
}

void HUDFPS::Update() {
    const float delta = engine::Time::deltaTime();
    if (delta <= 0.0f) return;
    timeLeft -= delta;
    // Dividing the time scale by scaled time gives the real rate: scale 2 and a delta of 0.04 make
    // 50.
    accum += engine::Time::timeScale() / delta;
    ++frames;
    if (timeLeft > 0.0f) return;

    FrameRate::fps = accum / static_cast<float>(frames);
    if (engine::Text* label = _text.Get()) {
        char line[32];
        std::snprintf(line, sizeof line, "%.2f FPS", static_cast<double>(FrameRate::fps));
        label->set_text(line);
        if (FrameRate::fps < 10.0f)
            label->set_color(engine::Color::Red());
        else if (FrameRate::fps < 30.0f)
            label->set_color(engine::Color(1.0f, 0.92f, 0.016f, 1.0f));
        else
            label->set_color(engine::Color::Green());
    }
    accum = 0.0f;
    frames = 0;
    timeLeft = updateInterval;
}

} // namespace pinfolk
