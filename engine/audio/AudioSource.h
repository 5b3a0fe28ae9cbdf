#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip on its object. Its play state (isPlaying, time) follows the game's frame time, so it is the
// same with or without a sound card: a clip that does not loop stops after length / pitch seconds.
// Disabling the source stops it; with playOnAwake it starts each time it is enabled.
class AudioSource final : public Behaviour {
  public:
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the one that plays.
    void set_clip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void set_volume(float volume); // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void set_pitch(float pitch); // clamped to [0, 3]
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    bool mute() const { return mute_; }
    void set_mute(bool mute); // silent, but time runs on
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool value) { playOnAwake_ = value; }
    // 0 = plain stereo, 1 = placed in the world; kept for the scene, the mix does not place sounds.
    float spatialBlend() const { return spatialBlend_; }
    void set_spatialBlend(float blend);

    // Starts the clip from its beginning (a paused source resumes). A disabled source or one without a
    // clip plays nothing and logs one line.
    void Play();
    // Stops the clip and every one-shot of this source; time returns to 0.
    void Stop();
    // Holds the clip where it is; isPlaying reads false until Play or UnPause.
    void Pause();
    void UnPause();
    // Plays a clip over whatever this source plays, at volume × volumeScale; it does not touch clip,
    // time or isPlaying.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    bool isPlaying() const { return state_ == State::Playing; }
    float time() const { return time_; } // seconds into the clip
    void set_time(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        VoiceId voice;
        float scale;
        float remaining; // seconds of clip left
    };

    float EffectiveGain() const { return mute_ ? 0.0f : volume_; }
    void PushGain();
    void StopVoices();
    // The frame's step of `seconds` of real time.
    void Advance(float seconds);

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    State state_ = State::Stopped;
    float time_ = 0.0f;
    VoiceId voice_;
    std::vector<OneShot> oneShots_;
    int systemSlot_ = -1; // index in AudioSystem's list while registered
};

} // namespace engine
