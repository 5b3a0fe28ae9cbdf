/*
 * Holds the scene builders, the active scene and the load listeners in one shared state. LoadScene
 * only checks the name and passes a request to the world. The load itself goes through Build,
 * which sets the active scene and runs its builder, and NotifyLoaded, which passes that scene to
 * the listeners.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct Registered {
    std::function<void()> build;
    int index;
};
struct State {
    std::map<std::string, Registered, std::less<>> scenes;
    Scene active;
    std::vector<std::function<void(const Scene&)>> listeners;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void SceneManager::Register(std::string name, std::function<void()> build) {
    auto& scenes = S().scenes;
    int index = static_cast<int>(scenes.size());
    // A name registered again keeps its index: with two scenes known, a new name gets 2, but
    // replacing the first keeps 0.
    if (auto it = scenes.find(name); it != scenes.end()) index = it->second.index;
    scenes[std::move(name)] = {std::move(build), index};
}

void SceneManager::LoadScene(std::string_view name) {
    if (!Has(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    World::Get().RequestSceneLoad(std::string(name));
}

Scene SceneManager::GetActiveScene() {
    return S().active;
}
bool SceneManager::Has(std::string_view name) {
    return S().scenes.find(name) != S().scenes.end();
}

void SceneManager::Clear() {
    S().scenes.clear();
    S().active = {};
    S().listeners.clear();
}

void SceneManager::AddLoadedListener(std::function<void(const Scene&)> listener) {
    S().listeners.push_back(std::move(listener));
}

bool SceneManager::Build(std::string_view name) {
    auto it = S().scenes.find(name);
    if (it == S().scenes.end()) return false;
    // Set before the builder runs, so GetActiveScene called from inside it already gives the new
    // scene.
    S().active = {it->first, it->second.index};
    it->second.build();
    return true;
}

void SceneManager::NotifyLoaded() {
    Scene active = S().active;
    // A listener must not add another during this loop, as growing the vector invalidates its
    // iterators.
    for (auto& l : S().listeners)
        l(active);
}

} // namespace engine
