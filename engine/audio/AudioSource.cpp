/*
 * Starts, changes and stops mixer voices for one object while keeping its own clock for the play
 * state. voice_ is the main clip and oneShots_ the overlapping sounds; setters store a value and
 * push it to the voices already running. Advance, called by AudioSystem for registered sources,
 * moves time_ on and decides when a clip has ended, without asking the mixer. A source must be
 * registered before it starts a voice, so Play and PlayOneShot see to that first.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::~AudioSource() {
    // Voices start only after registration, and OnDisable stops them before it unregisters, so a
    // source without a slot has nothing to clean up.
    if (systemSlot_ >= 0) {
        StopVoices();
        AudioSystem::Get().Unregister(*this);
    }
}

void AudioSource::set_clip(AudioClipPtr clip) {
    // Setting the same clip again must not interrupt it. With a different one only the main voice
    // stops; one-shots play on.
    if (clip == clip_) return;
    if (state_ != State::Stopped) {
        AudioSystem::Get().mixer().Stop(voice_);
        voice_ = {};
        state_ = State::Stopped;
        time_ = 0.0f;
    }
    clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushGain();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    PushGain();
}

// Handles may be stale, since the mixer can take a voice for another sound; it ignores a handle
// whose generation no longer matches.
void AudioSource::PushGain() {
    Mixer& mixer = AudioSystem::Get().mixer();
    if (voice_) mixer.SetGain(voice_, EffectiveGain());
    for (const OneShot& s : oneShots_)
        mixer.SetGain(s.voice, EffectiveGain() * s.scale);
}

void AudioSource::set_pitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, 3.0f);
    Mixer& mixer = AudioSystem::Get().mixer();
    if (voice_) mixer.SetPitch(voice_, pitch_);
    for (const OneShot& s : oneShots_)
        mixer.SetPitch(s.voice, pitch_);
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    if (voice_) AudioSystem::Get().mixer().SetLoop(voice_, loop);
}

void AudioSource::set_spatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::set_time(float seconds) {
    if (!clip_) return;
    time_ = std::clamp(seconds, 0.0f, clip_->length());
    if (voice_) AudioSystem::Get().mixer().Seek(voice_, time_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "' is disabled and cannot play");
        return;
    }
    if (!clip_) {
        Log::Warning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    AudioSystem& system = AudioSystem::Get();
    if (systemSlot_ < 0) system.Register(*this);
    if (state_ == State::Paused) {
        UnPause();
        return;
    }
    // Play on a source that already plays restarts it: the old voice has to go first, or both
    // would sound.
    system.mixer().Stop(voice_);
    time_ = 0.0f;
    voice_ = system.mixer().Play(clip_, {EffectiveGain(), pitch_, loop_, 0.0f});
    // Set even when the mixer returns no voice, as for a clip of zero frames; the next Advance
    // then finds time_ at the length and stops the source, looping or not.
    state_ = State::Playing;
}

void AudioSource::Stop() {
    StopVoices();
    state_ = State::Stopped;
    time_ = 0.0f;
}

void AudioSource::StopVoices() {
    Mixer& mixer = AudioSystem::Get().mixer();
    mixer.Stop(voice_);
    voice_ = {};
    for (const OneShot& s : oneShots_)
        mixer.Stop(s.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    // Holds the main voice only. One-shots keep sounding, and Advance keeps counting them down.
    AudioSystem::Get().mixer().SetPaused(voice_, true);
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    AudioSystem::Get().mixer().SetPaused(voice_, false);
    state_ = State::Playing;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on '" + name() + "' was given no clip for a one-shot");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "' is disabled and cannot play");
        return;
    }
    AudioSystem& system = AudioSystem::Get();
    if (systemSlot_ < 0) system.Register(*this);
    const float scale = std::max(0.0f, volumeScale);
    // Read before the clip is moved into Play, after which the pointer is empty.
    const float length = clip->length();
    const VoiceId voice =
        system.mixer().Play(std::move(clip), {EffectiveGain() * scale, pitch_, false, 0.0f});
    // The scale is kept so that PushGain can work out the gain again: volume 0.5 with scale 0.8
    // plays at 0.4, and a later volume of 1 gives 0.8.
    if (voice) oneShots_.push_back({voice, scale, length});
}

void AudioSource::OnEnable() {
    AudioSystem& system = AudioSystem::Get();
    if (systemSlot_ < 0) system.Register(*this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (systemSlot_ >= 0) AudioSystem::Get().Unregister(*this);
}

void AudioSource::Advance(float seconds) {
    // Clip time runs at the pitch: at pitch 2 a 3 s clip ends after 1.5 s, and at pitch 0 it
    // stands still and never ends.
    const float clipSeconds = seconds * pitch_;
    if (state_ == State::Playing && clip_) {
        time_ += clipSeconds;
        const float length = clip_->length();
        if (time_ >= length) {
            if (loop_ && length > 0.0f) {
                // Keeps the overshoot so that the loop does not drift: 2.3 s into a 2 s clip
                // becomes 0.3 s.
                time_ = std::fmod(time_, length);
            } else {
                // The voice runs out by itself; the card may be a few milliseconds behind the game.
                voice_ = {};
                state_ = State::Stopped;
                time_ = 0.0f;
            }
        }
    }
    for (size_t i = 0; i < oneShots_.size();) {
        oneShots_[i].remaining -= clipSeconds;
        if (oneShots_[i].remaining <= 0.0f) {
            // Fills the gap with the last entry, as order does not matter; i stays put because the
            // moved entry has not been counted down yet.
            oneShots_[i] = oneShots_.back();
            oneShots_.pop_back();
        } else {
            ++i;
        }
    }
}

} // namespace engine
