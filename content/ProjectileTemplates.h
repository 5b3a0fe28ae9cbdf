#pragma once
#include <string_view>

namespace pinfolk {

// Resource paths of the shots and effects the battle creates.
namespace projectile_paths {
inline constexpr std::string_view kArrow = "Game/Arrow";
inline constexpr std::string_view kBullet = "Game/Bullet";
inline constexpr std::string_view kEnergyBall = "Game/EnergyBall";
inline constexpr std::string_view kExplosion2 = "Game/Explosion 2";
inline constexpr std::string_view kRocket = "Game/Rocket";
inline constexpr std::string_view kHealingBuff = "Game/HealingBuff";
inline constexpr std::string_view kHealingBuffSmall = "Game/HealingBuffSmall";
inline constexpr std::string_view kGroundRockHit = "Game/GroundRockHit";
} // namespace projectile_paths

// Registers the arrow, bullet, energy ball, rocket, explosion and healing templates under their paths.
void RegisterProjectileTemplates();

} // namespace pinfolk
