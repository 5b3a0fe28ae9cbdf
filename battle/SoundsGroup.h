#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pinfolk {

// A few clips played on the first idle source of a small pool, so overlapping sounds neither cut each
// other off nor pile up. Every source busy (or no clip): nothing plays.
class SoundsGroup {
  public:
    std::vector<engine::AudioClipPtr> _soundClips;
    std::vector<engine::Ref<engine::AudioSource>> _audioSource;

    void PlayRandomSound();
    // The source is moved to the world position.
    void PlayRandomSound(const engine::Vector3& position);
    void PlayRandomSound(float pitch);

  private:
    // The idle source that took the clip, or none.
    engine::AudioSource* Play();
};

} // namespace pinfolk
