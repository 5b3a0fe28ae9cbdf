/*
 * Helpers for the two-player battle that tell which device an object belongs to, look objects up,
 * and check positions and names before they are used.
 */
#include "net/TwoPlayer.h"

#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/networking/NetworkBehaviour.h"
#include "engine/networking/NetworkIdentity.h"
#include "engine/networking/NetworkManager.h"
#include "engine/physics/Physics.h"

namespace pinfolk::twoplayer {

engine::NetworkManager* DeviceOf(const engine::GameObject& object) {
    const engine::Transform* t = &object.transform();
    // The identity sits on the root, so a child such as a camera resolves to its player's manager.
    while (t->parent())
        t = t->parent();
    auto* identity = t->gameObject().GetComponent<engine::NetworkIdentity>();
    return identity ? identity->manager() : nullptr;
}

engine::NetworkManager* DeviceOf(const engine::NetworkBehaviour& behaviour) {
    return behaviour.identity() ? behaviour.identity()->manager() : nullptr;
}

std::vector<engine::GameObject*> TaggedOnDevice(std::string_view tag, const engine::NetworkManager* device) {
    std::vector<engine::GameObject*> found = engine::GameObject::FindGameObjectsWithTag(tag);
    std::erase_if(found, [device](engine::GameObject* go) {
        engine::NetworkManager* owner = DeviceOf(*go);
        // Objects without a manager belong to the scene and are kept for either device.
        return owner && owner != device;
    });
    return found;
}

engine::GameObject* FindObjectAnyState(std::string_view name) {
    for (engine::GameObject* go : engine::World::Get().Objects())
        if (!go->IsBeingDestroyed() && go->name() == name) return go;
    return nullptr;
}

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool OnBattleGround(const engine::Vector3& point) {
    if (!Finite(point)) return false;
    engine::RaycastHit hit;
    // The ray runs from 50 above the point to 50 below and reports one hit, so an untagged object
    // above the ground makes the check fail. With the ground at 0, a height of 0.8 passes and 1.2
    // does not.
    if (!engine::Physics::Raycast({point.x, point.y + 50.0f, point.z}, {0, -1, 0}, hit, 100.0f)) return false;
    if (!hit.transform || !hit.transform->gameObject().CompareTag(kBattleGround)) return false;
    return std::abs(hit.point.y - point.y) <= 1.0f;
}

std::optional<int32_t> ParseIndex(std::string_view name) {
    int32_t value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    // The whole name must be a number: "12" and "-3" parse, while "12a", "+3" and numbers beyond
    // 32 bits give none.
    if (ec != std::errc() || ptr != end || name.empty()) return std::nullopt;
    return value;
}

} // namespace pinfolk::twoplayer
