#pragma once
#include <cstdint>

#include "engine/core/RandomStream.h"

namespace pinfolk {

// The adverts' and cross-promotion's own random stream, so that their draws never move a seeded battle.
// Seeded from the game's seed when first drawn from.
class ServiceRandom {
  public:
    ServiceRandom() = delete;

    static engine::RandomStream& Stream();
    // Seeds it again from the game's seed (a new run, in tests).
    static void Reseed();
};

} // namespace pinfolk
