#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class NetworkManager;
class NetworkBehaviour;
} // namespace engine

namespace pinfolk::twoplayer {

// Tags of the two-player battle: the host is player 1, the joining device player 2.
inline constexpr std::string_view kPlayer1Unit = "Player 1 unit";
inline constexpr std::string_view kPlayer2Unit = "Player 2 unit";
inline constexpr std::string_view kPlayer1Castle = "Player 1 castle";
inline constexpr std::string_view kPlayer2Castle = "Player 2 castle";
inline constexpr std::string_view kBattleGround = "Battle ground";
inline constexpr std::string_view kFlag = "Flag";
// The child of a player object that holds its camera.
inline constexpr std::string_view kCameraChild = "Camera";

inline constexpr engine::Color kPlayer1Colour{1, 0, 0, 1};
inline constexpr engine::Color kPlayer2Colour{0, 0, 1, 1};

// The network manager whose copy the object is (its root's identity's); none for the scene's own objects.
engine::NetworkManager* DeviceOf(const engine::GameObject& object);
engine::NetworkManager* DeviceOf(const engine::NetworkBehaviour& behaviour);
// Objects of the tag that belong to this device: its copies of networked objects and the scene's own.
// (Both devices of a test share one process; a real device holds only its own copies anyway.)
std::vector<engine::GameObject*> TaggedOnDevice(std::string_view tag, const engine::NetworkManager* device);
// An object of that name, active or not (the screens hide their panels at start).
engine::GameObject* FindObjectAnyState(std::string_view name);

bool Finite(const engine::Vector3& v);
// The point stands on an object tagged "Battle ground" (within a unit of its surface).
bool OnBattleGround(const engine::Vector3& point);
// A castle's index from its object's name ("0", "12"); none for anything else.
std::optional<int32_t> ParseIndex(std::string_view name);
// The distance between two points in the ground plane... and in space: the Parts measure in space.
inline float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(a - b);
}

} // namespace pinfolk::twoplayer
