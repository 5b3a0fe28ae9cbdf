#pragma once
#include <filesystem>

namespace engine {
class GameObject;
}

namespace pinfolk {

// Where the battlefield templates put things, in world units: the field runs along x from the player's
// castle (low x) to the enemy's (high x), its ground is flat at kGroundHeight, and z = 0 is its middle line.
namespace battlefield {
inline constexpr float kGroundHeight = 3.0f;
inline constexpr float kPlayerCastleX = -140.0f;
inline constexpr float kEnemyCastleX = 140.0f;
// The battle camera's limits (the castles' CameraMinX / CameraMaxX markers).
inline constexpr float kCameraMinX = -115.0f;
inline constexpr float kCameraMaxX = 115.0f;
// Half the field's length and depth.
inline constexpr float kHalfLength = 200.0f;
inline constexpr float kHalfDepth = 60.0f;
} // namespace battlefield

// Registers the battlefield templates: "Backgrounds/Background<N>", "PlayerCastles/PlayerCastle<N>" and
// "EnemyCastles/EnemyCastle<N>" for every index the campaign table names, "EnemyArmies/EnemyArmyLevel<N>" for
// 0 to 25, and the effect "Game/Explosion". Reads castles.toml, backgrounds.toml and armies.toml from
// `dataDir` (the content folder when empty); false, with each problem logged on its own line naming the file,
// entry and field, when a file is missing or wrong (nothing is registered then). Call before the "Game" scene
// is built; a second call reloads.
bool RegisterBattlefieldContent(const std::filesystem::path& dataDir = {});

// Builds the battle camera: a root "Camera Rig" holding "Main Camera" (Camera tagged "MainCamera", audio
// listener, Inertia, MoveCamera, CameraAspect) that slides between the castles' camera markers. Returns the
// root; the markers are found when the camera starts, so the castles may be spawned before or after.
engine::GameObject* BuildBattleCamera();

} // namespace pinfolk
