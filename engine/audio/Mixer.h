#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// One playing sound of the mixer; zero is none, and an id reads as stopped once its voice ends or is reused.
struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
    float gain = 1.0f;  // linear, >= 0
    float pitch = 1.0f; // playback rate, >= 0: 2 plays twice as fast and an octave up
    bool loop = false;
    float startSeconds = 0.0f; // position in the clip to start from
};

// Mixes up to `maxVoices` clips into interleaved stereo float at `sampleRate`. Every operation may be called
// from the game thread while the device thread renders.
class Mixer {
  public:
    static constexpr int kChannels = 2;
    // Gain changes glide over this many frames, so a fade set once a frame does not crackle.
    static constexpr int kRampFrames = 256;

    explicit Mixer(int sampleRate = 48000, int maxVoices = 32);

    int sampleRate() const { return sampleRate_; }
    int maxVoices() const { return static_cast<int>(voices_.size()); }

    // Starts a voice. When every voice is busy one is taken over: a one-shot before a loop, the quietest
    // first, the oldest among equals. None for a missing or empty clip.
    VoiceId Play(AudioClipPtr clip, const VoiceParams& params);
    void Stop(VoiceId voice);
    void StopAll();
    void SetGain(VoiceId voice, float gain);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    void SetPaused(VoiceId voice, bool paused);
    void Seek(VoiceId voice, float seconds);
    bool IsPlaying(VoiceId voice) const; // started and not yet ended, stopped or taken over (paused counts)
    int ActiveVoices() const;

    // Applied after the voices are summed (the listener volume); 0 silences.
    void SetMasterGain(float gain);
    float masterGain() const;
    // While paused nothing advances and the output is silence.
    void SetPaused(bool paused);

    // Overwrites `frames` interleaved stereo frames with the mix, soft-clipped to (-1, 1).
    void Render(float* out, int frames);
    // Moves every voice on by `frames` without producing sound (the silent device).
    void Skip(int frames);

  private:
    struct Voice {
        AudioClipPtr clip;
        uint32_t generation = 1;
        bool active = false;
        bool paused = false;
        bool loop = false;
        double position = 0.0; // clip frames
        double step = 1.0;     // clip frames per output frame
        float pitch = 1.0f;
        float gain = 0.0f; // current, gliding towards target
        float targetGain = 0.0f;
        float gainStep = 0.0f; // per frame while rampLeft > 0
        int rampLeft = 0;
        uint64_t serial = 0; // start order, for taking over the oldest
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    size_t PickVictim() const;
    void Retire(Voice& v);
    void MixVoice(Voice& v, float* out, int frames);
    // Advances a voice by `frames`; false when it ran off the end of a clip that does not loop.
    bool Advance(Voice& v, int frames);

    int sampleRate_;
    std::vector<Voice> voices_;
    uint64_t nextSerial_ = 1;
    float masterGain_ = 1.0f;
    float currentMaster_ = 1.0f;
    bool paused_ = false;
    mutable std::mutex mutex_;
};

} // namespace engine
