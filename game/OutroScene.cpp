/*
 * Plays a timed outro: Start hides the fade object and schedules both the fade and the change of
 * scene.
 */
#include "game/OutroScene.h"

#include "engine/core/SceneManager.h"

namespace pinfolk {

void OutroScene::Start() {
    if (engine::GameObject* fade = _fade.Get()) fade->SetActive(false);
    // Both delays count from Start, so the default values leave the fade 7.0 - 2.5 = 4.5 seconds
    // on screen.
    Invoke("StartFade", _startFadeTime);
    Invoke("StartNextScene", _startNextSceneTime);
}

void OutroScene::StartFade() {
    if (engine::GameObject* fade = _fade.Get()) fade->SetActive(true);
}

void OutroScene::StartNextScene() {
    engine::SceneManager::LoadScene(_nextSceneName);
}

const engine::MethodTable& OutroScene::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<OutroScene>({
        {"StartFade", &OutroScene::StartFade},
        {"StartNextScene", &OutroScene::StartNextScene},
    });
    return table;
}

} // namespace pinfolk
