/*
 * Mixes a fixed pool of voices into interleaved stereo, resampling each clip to the output rate.
 * Callers hold a VoiceId of slot index and generation, so a handle to a finished or replaced voice
 * simply finds nothing. Render produces sound, while Skip moves the same voices on without
 * computing samples; a device uses one or the other. The public methods take the mutex, as Render
 * may run on another thread, and the private helpers expect it to be held already.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Linear up to the knee, then bends towards 1 without reaching it; slope 1 at the knee.
inline float SoftClip(float x) {
    constexpr float kKnee = 0.8f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // The excess is measured in units of the room above the knee: for x = 1, over is 1 and the
    // result 0.8 + 0.2 * 1/2 = 0.9.
    const float over = (a - kKnee) / (1.0f - kKnee);
    return std::copysign(kKnee + (1.0f - kKnee) * over / (1.0f + over), x);
}

} // namespace

Mixer::Mixer(int sampleRate, int maxVoices)
    : sampleRate_(sampleRate), voices_(static_cast<size_t>(maxVoices)) {
    assert(sampleRate > 0 && "Mixer sample rate must be positive");
    assert(maxVoices > 0 && "Mixer needs at least one voice");
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    if (!id || id.index >= voices_.size()) return nullptr;
    Voice& v = voices_[id.index];
    // A slot is reused, so the index alone is not enough: once slot 3 goes from generation 5 to 6,
    // a handle with 5 no longer matches.
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

void Mixer::Retire(Voice& v) {
    v.active = false;
    v.clip.reset();
    // The new generation makes all handles to the old sound stale; on overflow the count goes on
    // from 1, skipping 0.
    if (++v.generation == 0) v.generation = 1;
}

// Chooses the voice to give up when all are in use: one-shots before loops, then the lowest target
// gain, then the oldest. Gains within 1e-4 count as equal, so that rounding does not override age.
size_t Mixer::PickVictim() const {
    size_t best = 0;
    for (size_t i = 1; i < voices_.size(); ++i) {
        const Voice& a = voices_[i];
        const Voice& b = voices_[best];
        if (a.loop != b.loop) {
            if (!a.loop) best = i;
            continue;
        }
        if (std::fabs(a.targetGain - b.targetGain) > 1e-4f) {
            if (a.targetGain < b.targetGain) best = i;
            continue;
        }
        if (a.serial < b.serial) best = i;
    }
    return best;
}

VoiceId Mixer::Play(AudioClipPtr clip, const VoiceParams& params) {
    // Keeps empty clips out of the pool: wrapping by the clip's length and reading data in
    // MixVoice both rely on at least one frame.
    if (!clip || clip->samples() == 0) return {};
    std::lock_guard lock(mutex_);
    size_t slot = voices_.size();
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].active) {
            slot = i;
            break;
        }
    if (slot == voices_.size()) {
        slot = PickVictim();
        Retire(voices_[slot]);
    }
    Voice& v = voices_[slot];
    const float pitch = std::max(0.0f, params.pitch);
    const float gain = std::max(0.0f, params.gain);
    v.active = true;
    v.paused = false;
    v.loop = params.loop;
    v.pitch = pitch;
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 in a 48000 Hz mixer steps by
    // 0.91875.
    v.step = static_cast<double>(pitch) * clip->frequency() / sampleRate_;
    v.position = std::clamp(static_cast<double>(params.startSeconds) * clip->frequency(), 0.0,
                            static_cast<double>(clip->samples()));
    // A new voice starts at its full gain; only later changes are ramped.
    v.gain = v.targetGain = gain;
    v.rampLeft = 0;
    v.serial = nextSerial_++;
    v.clip = std::move(clip);
    // A start at or past the end wraps to 0 for a loop. Otherwise the voice stays at the end and
    // is retired by the next Render or Skip that processes it.
    if (v.position >= v.clip->samples()) v.position = v.loop ? 0.0 : v.position;
    return {static_cast<uint32_t>(slot), v.generation};
}

void Mixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) Retire(*v);
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.active) Retire(v);
}

void Mixer::SetGain(VoiceId voice, float gain) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) {
        v->targetGain = std::max(0.0f, gain);
        // Spreads the change over kRampFrames, since a sudden jump in gain is heard as a click. A
        // call during a ramp starts a new one from the gain reached at the end of the last
        // rendered block.
        v->gainStep = (v->targetGain - v->gain) / static_cast<float>(kRampFrames);
        v->rampLeft = v->gainStep != 0.0f ? kRampFrames : 0;
    }
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) {
        v->pitch = std::max(0.0f, pitch);
        v->step = static_cast<double>(v->pitch) * v->clip->frequency() / sampleRate_;
    }
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->loop = loop;
}

void Mixer::SetPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->paused = paused;
}

void Mixer::Seek(VoiceId voice, float seconds) {
    std::lock_guard lock(mutex_);
    // Stops at the last frame rather than the end, so a seek leaves the voice something to play.
    // Active clips are never empty, so samples() - 1 is at least 0.
    if (Voice* v = Find(voice))
        v->position = std::clamp(static_cast<double>(seconds) * v->clip->frequency(), 0.0,
                                 static_cast<double>(v->clip->samples() - 1));
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return Find(voice) != nullptr;
}

int Mixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::SetMasterGain(float gain) {
    std::lock_guard lock(mutex_);
    masterGain_ = std::max(0.0f, gain);
}

float Mixer::masterGain() const {
    std::lock_guard lock(mutex_);
    return masterGain_;
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

// Moves a voice on without reading samples; false means that a voice without loop has run out and
// the caller must retire it.
bool Mixer::Advance(Voice& v, int frames) {
    const double n = v.clip->samples();
    v.position += v.step * frames;
    if (v.position < n) return true;
    if (!v.loop) return false;
    // One step can cover several loops, so a single subtraction would not do: in a 100-frame clip,
    // position 90 plus 256 frames gives 346, which wraps to 46.
    v.position = std::fmod(v.position, n);
    return true;
}

// Adds one voice to the block already in out, with mono going equally to both sides. Position and
// gain are worked on in locals and written back at the end; the early return for a finished voice
// can skip that, as Retire has freed it.
void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const float* data = v.clip->data();
    const int channels = v.clip->channels();
    const int n = v.clip->samples();
    const double end = n;
    double pos = v.position;
    float gain = v.gain;
    for (int i = 0; i < frames; ++i) {
        // Has to come before the read, since i0 must lie below n.
        if (pos >= end) {
            if (!v.loop) {
                Retire(v);
                return;
            }
            pos = std::fmod(pos, end);
        }
        // The last step takes the target itself, so the rounding errors of the added steps do not
        // remain.
        if (v.rampLeft > 0) gain = --v.rampLeft == 0 ? v.targetGain : gain + v.gainStep;
        const int i0 = static_cast<int>(pos);
        const float frac = static_cast<float>(pos - i0);
        int i1 = i0 + 1;
        // The frame after the last one is frame 0 for a loop, which joins end and start smoothly;
        // otherwise the last frame is held.
        if (i1 >= n) i1 = v.loop ? 0 : i0;
        if (channels == 1) {
            const float s = data[i0] + (data[i1] - data[i0]) * frac;
            out[2 * i] += s * gain;
            out[2 * i + 1] += s * gain;
        } else {
            const float* a = data + 2 * i0;
            const float* b = data + 2 * i1;
            out[2 * i] += (a[0] + (b[0] - a[0]) * frac) * gain;
            out[2 * i + 1] += (a[1] + (b[1] - a[1]) * frac) * gain;
        }
        pos += v.step;
    }
    v.gain = gain;
    v.position = pos;
    // Ends a voice that ran out exactly with this block, so that IsPlaying does not report it
    // until the next one.
    if (pos >= end) {
        if (v.loop)
            v.position = std::fmod(pos, end);
        else
            Retire(v);
    }
}

void Mixer::Render(float* out, int frames) {
    // Cleared before the pause check, so a paused mixer delivers silence and not old buffer
    // contents.
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (Voice& v : voices_)
        if (v.active && !v.paused) MixVoice(v, out, frames);
    const float from = currentMaster_;
    const float to = masterGain_;
    // The ramp is cut to the block length so that it finishes within this call and currentMaster_
    // can be set to the target. Going from 1 to 0 over 4 frames gives 0.75, 0.5, 0.25 and 0.
    const int ramp = std::min(frames, kRampFrames);
    for (int i = 0; i < frames; ++i) {
        const float g =
            i < ramp ? from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(ramp) : to;
        // Clipping comes after all voices are summed and scaled, as it is the total that can
        // exceed 1.
        out[2 * i] = SoftClip(out[2 * i] * g);
        out[2 * i + 1] = SoftClip(out[2 * i + 1] * g);
    }
    currentMaster_ = to;
}

void Mixer::Skip(int frames) {
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        // Nothing is heard, so gains jump to their targets; a later Render then starts without a
        // leftover ramp.
        v.gain = v.targetGain;
        v.rampLeft = 0;
        if (!Advance(v, frames)) Retire(v);
    }
    currentMaster_ = masterGain_;
}

} // namespace engine
