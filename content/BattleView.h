#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace pinfolk {

class BattleSetup;

// Sky, sun, fill light and fog of the battle pictures, and a grass ground `halfLength` × `halfWidth`
// (world units) with a margin of meadow around it.
void BuildBattleLook(float halfLength, float halfWidth);

// A castle of blocks, towers and roofs whose gate faces +x (`facing` = 1) or -x (-1); `roof` tints the
// roofs and the banner.
engine::GameObject* BuildCastleView(const engine::Vector3& at, float facing, const engine::Color& roof);

// What a window needs to show a battle built by BattleSetup: the look above, a castle behind each army
// and a camera from the side that frames the whole field. Call after BattleSetup::Build.
engine::GameObject* BuildBattleView(const BattleSetup& battle);

} // namespace pinfolk
