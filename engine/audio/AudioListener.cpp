/*
 * Keeps the game-wide volume and pause flag in statics and passes each change on to the shared
 * mixer.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::Get().mixer().SetMasterGain(volume_);
}

void AudioListener::set_pause(bool paused) {
    pause_ = paused;
    AudioSystem::Get().mixer().SetPaused(paused);
}

} // namespace engine
