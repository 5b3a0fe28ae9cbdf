/*
 * Stores interleaved float samples and copies blocks in and out with bounds checks. Lengths and
 * offsets are counted in frames while data_ is counted in floats, so each method multiplies or
 * divides by the channel count. AudioClipPtr points to a const clip, so filling one through
 * SetData needs the non-const pointer that Create and FromSamples return.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>

namespace engine {

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : name_(std::move(name)), frames_(lengthSamples), channels_(channels), frequency_(frequency) {
    assert(lengthSamples >= 0 && "AudioClip length must not be negative");
    assert((channels == 1 || channels == 2) && "AudioClip has 1 or 2 channels");
    assert(frequency > 0 && "AudioClip frequency must be positive");
    // A new clip is silence until SetData fills it; 100 stereo frames take 200 floats.
    data_.assign(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0.0f);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
    assert((channels == 1 || channels == 2) && "AudioClip has 1 or 2 channels");
    assert(interleaved.size() % static_cast<size_t>(channels) == 0 &&
           "AudioClip samples must be a whole number of frames");
    // Starts with zero frames so that no buffer is filled only to be replaced; frames_ and data_
    // are then set together, as they must agree. Six floats in two channels make three frames.
    auto clip = Create(std::move(name), 0, channels, frequency);
    clip->frames_ = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
    clip->data_ = std::move(interleaved);
    return clip;
}

bool AudioClip::SetData(std::span<const float> interleaved, int offsetSamples) {
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // A negative offset wraps to a huge start, but the first test rejects it before start is used.
    // A block that ends exactly at the end of data_ fits; one that runs past it is refused whole,
    // with nothing copied.
    if (offsetSamples < 0 || start + interleaved.size() > data_.size()) return false;
    std::copy(interleaved.begin(), interleaved.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

bool AudioClip::GetData(std::span<float> interleaved, int offsetSamples) const {
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    if (offsetSamples < 0 || start + interleaved.size() > data_.size()) return false;
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), interleaved.size(), interleaved.begin());
    return true;
}

} // namespace engine
