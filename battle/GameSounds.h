#pragma once
#include <vector>

#include "battle/SoundsGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pinfolk {

// The scene's sound bank; reached through Instance, set when it starts.
class GameSounds : public engine::Behaviour {
  public:
    static inline GameSounds* Instance = nullptr;

    SoundsGroup _swordSounds;
    SoundsGroup _splatSounds;
    std::vector<SoundsGroup> _attackSounds;

    void PlaySwordSounds(const engine::Vector3& position) { _swordSounds.PlayRandomSound(position); }
    void PlaySplatSounds(const engine::Vector3& position) { _splatSounds.PlayRandomSound(position); }
    // A group outside the array (-1 among them) plays nothing.
    void PlayAttackSound(int group, float pitch) {
        if (group < 0 || group >= static_cast<int>(_attackSounds.size())) return;
        _attackSounds[static_cast<size_t>(group)].PlayRandomSound(pitch);
    }

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace pinfolk
