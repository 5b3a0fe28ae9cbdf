#include "services/ServiceRandom.h"

#include "engine/core/Random.h"

namespace pinfolk {
namespace {

// Set apart from the game's seed so that the two streams do not run in step.
constexpr uint64_t kSalt = 0x5e41ce5c0ffee123ull;

engine::RandomStream& TheStream() {
    static engine::RandomStream stream(engine::Random::seed() ^ kSalt);
    return stream;
}

} // namespace

engine::RandomStream& ServiceRandom::Stream() {
    return TheStream();
}

void ServiceRandom::Reseed() {
    TheStream().Seed(engine::Random::seed() ^ kSalt);
}

} // namespace pinfolk
