#pragma once
#include "engine/core/Component.h"

namespace engine {

// Settings for a whole subtree of elements. Nested groups multiply their alpha and each can only take
// away interaction and ray hits, unless a group ignores the groups above it.
class CanvasGroup final : public Behaviour {
  public:
    float alpha = 1.0f;         // 0..1
    bool interactable = true;   // false: controls below it ignore the pointer and look disabled
    bool blocksRaycasts = true; // false: elements below it are not hit by the pointer at all
    bool ignoreParentGroups = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
