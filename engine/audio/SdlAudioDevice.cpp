/*
 * Feeds a Mixer to the sound card through SDL. Open starts the audio subsystem and a device, then
 * SDL's thread calls Fill for each buffer and Fill renders the mix straight into it. The device
 * holds only a reference to the mixer, so the mixer must outlive it.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, so the mixer always sees its own format.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; no call to Fill comes before this.
    SDL_PauseAudioDevice(device->device_, 0);
    Log::Info(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Zero means that Open failed and has already quit the subsystem, so a second quit would
    // unbalance SDL's count.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_); // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Fill(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // A stereo float frame is 8 bytes, so 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    self->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace engine
