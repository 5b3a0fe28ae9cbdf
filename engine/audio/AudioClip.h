#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
// Clips are shared: sources, voices and the sound bank hold the same samples.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// PCM sound: `samples` frames of `channels` (1 or 2) interleaved floats in [-1, 1], at `frequency` Hz.
class AudioClip {
  public:
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);

    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);
    // A clip over existing interleaved samples; their count must be a multiple of `channels`.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency);

    const std::string& name() const { return name_; }
    int samples() const { return frames_; } // frames per channel
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); } // seconds

    // Copies interleaved samples in or out from frame `offsetSamples`; false when they do not fit.
    // Not while a voice plays the clip.
    bool SetData(std::span<const float> interleaved, int offsetSamples);
    bool GetData(std::span<float> interleaved, int offsetSamples) const;

    const float* data() const { return data_.data(); }

  private:
    std::string name_;
    int frames_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

} // namespace engine
