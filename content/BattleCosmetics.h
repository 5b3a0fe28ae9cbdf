#pragma once

namespace pinfolk {

// The battle's dressing that varies from battle to battle: camp stores beside each castle (crates and
// barrels of random shape, size, turn and side, half of them left out) and a turning windmill. Reseeds the
// looks' own stream from the battle's seed, so that a seeded battle is dressed the same every time.
void AddBattleCosmetics();

} // namespace pinfolk
