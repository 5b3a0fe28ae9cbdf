#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace pinfolk {

// An outro: after a while its fade object shows, later the next scene loads.
class OutroScene : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> _fade;
    float _startFadeTime = 2.5f;      // seconds
    float _startNextSceneTime = 7.0f; // seconds
    std::string _nextSceneName = "Outro1";

    void StartFade();
    void StartNextScene();
    void Start() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
