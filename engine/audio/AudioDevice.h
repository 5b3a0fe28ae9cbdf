#pragma once

namespace engine {

class Mixer;

// Where the mix goes. A device that pulls the mix from its own thread ignores Advance.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Called once a frame with the frame's real duration, in seconds.
    virtual void Advance(float seconds) = 0;
    virtual bool silent() const = 0;
};

// No output: moves the mixer's voices on by game time, so they end as they would on a sound card.
class SilentAudioDevice final : public AudioDevice {
  public:
    explicit SilentAudioDevice(Mixer& mixer) : mixer_(mixer) {}
    void Advance(float seconds) override;
    bool silent() const override { return true; }

  private:
    Mixer& mixer_;
    double carry_ = 0.0; // fraction of a frame left over from the last step
};

} // namespace engine
