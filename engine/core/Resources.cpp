/*
 * Keeps prefabs in a map keyed by path and turns them into object trees on demand. Register fills
 * the map and Load hands out pointers into it. The Instantiate overloads run a prefab's builder
 * between the world's BeginBuild and EndBuild, and set parent and pose before the build closes.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::map<std::string, Prefab, std::less<>>& Registry() {
    static std::map<std::string, Prefab, std::less<>> registry;
    return registry;
}
} // namespace

void Resources::Register(std::string path, std::function<GameObject*()> build) {
    Prefab p{path, std::move(build)};
    // Replacing a path assigns into the existing map node, so a pointer from an earlier Load stays
    // valid and sees the new builder; Clear ends such pointers.
    Registry()[std::move(path)] = std::move(p);
}

const Prefab* Resources::Load(std::string_view path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("Resources.Load: nothing at \"" + std::string(path) + "\"");
        return nullptr;
    }
    return &it->second;
}

bool Resources::Has(std::string_view path) {
    return Registry().find(path) != Registry().end();
}
void Resources::Clear() {
    Registry().clear();
}

GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!prefab || !prefab->build) return nullptr;
    World& w = World::Get();
    w.BeginBuild();
    GameObject* go = prefab->build();
    if (go) {
        // Parented first, because the two world setters below convert into the parent's space. The
        // scale stays local, so the parent's scale applies on top.
        if (parent) go->transform().SetParent(parent, false);
        go->transform().set_position(position);
        go->transform().set_rotation(rotation);
    }
    w.EndBuild();
    return go;
}

GameObject* Instantiate(const Prefab* prefab) {
    if (!prefab || !prefab->build) return nullptr;
    World& w = World::Get();
    w.BeginBuild();
    GameObject* go = prefab->build();
    w.EndBuild();
    return go;
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab || !prefab->build) return nullptr;
    World& w = World::Get();
    w.BeginBuild();
    GameObject* go = prefab->build();
    if (go && parent) go->transform().SetParent(parent, false);
    w.EndBuild();
    return go;
}

} // namespace engine
