/*
 * Turns elapsed seconds into whole mixer frames to skip, carrying the fraction over so short steps
 * lose no time.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/Mixer.h"

namespace engine {

void SilentAudioDevice::Advance(float seconds) {
    if (seconds <= 0.0f) return;
    const double frames = carry_ + static_cast<double>(seconds) * mixer_.sampleRate();
    const int whole = static_cast<int>(frames);
    carry_ = frames - whole;
    if (whole > 0) mixer_.Skip(whole);
}

} // namespace engine
