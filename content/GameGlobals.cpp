/*
 * Clears global state through the ui layer, and wraps scene builders so that this clearing runs
 * before each build.
 */
#include "content/GameGlobals.h"

#include "engine/core/SceneManager.h"

namespace pinfolk {

void ResetGameGlobals(GlobalsScope scope) {
    ResetUiGlobals(scope);
}

void RegisterScene(std::string name, std::function<void()> build) {
    engine::SceneManager::Register(std::move(name), [build = std::move(build)] {
        ResetGameGlobals(GlobalsScope::Scene);
        build();
    });
}

} // namespace pinfolk
