/*
 * Starts a random clip on the first idle source of the pool; the overloads with an argument then
 * adjust the source that Play returned, and do nothing when it returned none.
 */
#include "battle/SoundsGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace pinfolk {

engine::AudioSource* SoundsGroup::Play() {
    if (_soundClips.empty()) return nullptr;
    // The clip is drawn before the pool is looked at, whether or not anything plays.
    const auto& clip =
        _soundClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_soundClips.size())))];
    for (const auto& ref : _audioSource) {
        engine::AudioSource* source = ref.Get();
        // A handle whose source no longer exists is passed over like a busy one, so the pool may
        // hold empty entries.
        if (!source || source->isPlaying()) continue;
        source->set_clip(clip);
        source->Play();
        return source;
    }
    return nullptr;
}

void SoundsGroup::PlayRandomSound() {
    Play();
}

void SoundsGroup::PlayRandomSound(const engine::Vector3& position) {
    if (engine::AudioSource* source = Play()) source->transform().set_position(position);
}

void SoundsGroup::PlayRandomSound(float pitch) {
    if (engine::AudioSource* source = Play()) source->set_pitch(pitch);
}

} // namespace pinfolk
