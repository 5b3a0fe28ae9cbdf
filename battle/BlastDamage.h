#pragma once
#include "engine/core/Math.h"

namespace pinfolk {

// The player's shots from the camera (sniper bullet, rocket): every enemy unit whose position lies less
// than `radius` from the point's ground projection (x, 0, z) loses 50 to 149 lives, 20 to 49 more when its
// health bar is within 2 of the point itself, and bleeds at the point's height. The player's units are never
// hurt. Returns how many units were hit.
int HurtEnemiesAround(const engine::Vector3& point, float radius);

} // namespace pinfolk
