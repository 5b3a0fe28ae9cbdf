#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/net/NetTestSession.h"

using namespace pinfolk::nettest;

// Seeded random mutations of valid frames of every kind, fed to the side that would hear them: nothing
// crashes, every value a carrier receives is one the rules allow, and the broken frames are counted.
TEST(NetFuzz, MutatedFramesAreDroppedAndCounted) {
    engine::World::Reset();
    engine::Log::SetQuiet(true);
    journal() = Journal{};
    journal().keepLines = false;
    NetFuzzer fuzzer;
    ASSERT_TRUE(fuzzer.Start());
    ASSERT_EQ(fuzzer.seeds().size(), 17u); // the 14 calls, a state update, a spawn and a destroy
    // Unmutated seeds are all taken.
    for (const auto& seed : fuzzer.seeds()) {
        std::vector<uint8_t> input{static_cast<uint8_t>(seed.toServer ? 1 : 0)};
        input.insert(input.end(), seed.bytes.begin(), seed.bytes.end());
        fuzzer.FeedOne(input.data(), input.size());
    }
    EXPECT_EQ(fuzzer.dropped(), 0u);
    EXPECT_EQ(journal().received, 14u);

    std::mt19937 rng(20261230);
    for (int i = 0; i < 30000; ++i) {
        auto input = fuzzer.Mutate(rng);
        fuzzer.FeedOne(input.data(), input.size());
    }
    EXPECT_EQ(journal().violations, 0u);
    EXPECT_GT(fuzzer.dropped(), 10000u);
    EXPECT_GT(journal().received, 100u) << "some mutations are still valid messages";
    RecordProperty("decoded", static_cast<int>(fuzzer.decoded()));
    RecordProperty("dropped", static_cast<int>(fuzzer.dropped()));
    engine::World::Reset();
    engine::Log::SetQuiet(false);
}
