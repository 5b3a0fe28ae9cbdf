/*
 * Owns the mixer, the current output device and the list of registered sources, and moves them on
 * once per effects step. Sources are advanced first, then the device, both by the same unscaled
 * frame time. The device is always present: a silent one stands in until a card opens and returns
 * when the card is closed. Each source stores its own index in the list, which Register and
 * Unregister keep in step.
 */
#include "engine/audio/AudioSystem.h"

#include <cassert>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem()
    : mixer_(kSampleRate, kMaxVoices), device_(std::make_unique<SilentAudioDevice>(mixer_)) {
    sources_.reserve(64);
}

AudioSystem& AudioSystem::Get() {
    // Never destroyed: sources may still stop their voices while the world is torn down at exit.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

bool AudioSystem::OpenDevice() {
    if (!device_->silent()) return true;
    auto card = SdlAudioDevice::Open(mixer_);
    if (!card) return false;
    // The silent device is replaced only once the card is open, so a failed attempt leaves a
    // working device in place.
    device_ = std::move(card);
    return true;
}

void AudioSystem::CloseDevice() {
    if (device_->silent()) return;
    device_ = std::make_unique<SilentAudioDevice>(mixer_);
}

void AudioSystem::Register(AudioSource& source) {
    assert(source.systemSlot_ < 0 && "AudioSource registered twice");
    source.systemSlot_ = static_cast<int>(sources_.size());
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    assert(source.systemSlot_ >= 0 && sources_[static_cast<size_t>(source.systemSlot_)] == &source &&
           "AudioSource was not registered");
    AudioSource* last = sources_.back();
    // Moves the last source into the freed slot, which avoids shifting the list. If the source is
    // itself the last, the next line rewrites its own slot, so the reset to -1 has to come at the
    // end.
    sources_[static_cast<size_t>(source.systemSlot_)] = last;
    last->systemSlot_ = source.systemSlot_;
    sources_.pop_back();
    source.systemSlot_ = -1;
}

void AudioSystem::EffectsStep(float) {
    if (AudioListener::pause()) return;
    // Sound does not slow down with the time scale.
    const float seconds = Time::unscaledDeltaTime();
    for (AudioSource* source : sources_)
        source->Advance(seconds);
    device_->Advance(seconds);
}

void InstallAudio(AudioOutput output) {
    AudioSystem& system = AudioSystem::Get();
    World::Get().AddSystem(&system); // the world ignores a second registration
    // Asking for Silent does not close a card that is already open; ShutdownAudio does that.
    if (output == AudioOutput::Device) system.OpenDevice();
}

void ShutdownAudio() {
    AudioSystem::Get().CloseDevice();
}

} // namespace engine
