#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The sound card through SDL: 48 kHz (the mixer's rate) stereo float, filled from SDL's audio thread.
class SdlAudioDevice final : public AudioDevice {
  public:
    // None, with one logged line, when there is no sound device to open.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Advance(float) override {}
    bool silent() const override { return false; }

  private:
    SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
    static void Fill(void* user, uint8_t* stream, int bytes);

    Mixer& mixer_;
    uint32_t device_ = 0;
};

} // namespace engine
