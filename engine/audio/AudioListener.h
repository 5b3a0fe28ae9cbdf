#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks where the game is heard from; the volume and pause are one setting for the whole game.
class AudioListener final : public Behaviour {
  public:
    static float volume() { return volume_; }
    static void set_volume(float volume); // clamped to [0, 1]; 0 silences everything
    // While paused no source advances and nothing is heard.
    static bool pause() { return pause_; }
    static void set_pause(bool paused);

  private:
    static inline float volume_ = 1.0f;
    static inline bool pause_ = false;
};

} // namespace engine
