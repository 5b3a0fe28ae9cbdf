#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

enum class AudioOutput { Silent, Device };

// Runs the sources' play state on the effects step and hands the mix to the device. Created on first use
// and never destroyed; it takes part in frames once InstallAudio has registered it (until then sources
// and the mixer work, but nothing advances).
class AudioSystem final : public System {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kMaxVoices = 32;

    static AudioSystem& Get();

    Mixer& mixer() { return mixer_; }
    const AudioDevice& device() const { return *device_; }
    // Opens the sound card; false, with one logged line, when there is none (the output stays silent).
    bool OpenDevice();
    // Back to the silent device; the card is released.
    void CloseDevice();

    void EffectsStep(float delta) override;

  private:
    friend class AudioSource;
    AudioSystem();
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
};

// Registers the audio system with the world (once; not from inside a frame); Device also opens the sound
// card, falling back to silence (one logged line) where none can be opened. Safe to call again, e.g. to
// open the card after a silent start.
void InstallAudio(AudioOutput output = AudioOutput::Silent);
// Releases the sound card; call before SDL shuts down.
void ShutdownAudio();

} // namespace engine
