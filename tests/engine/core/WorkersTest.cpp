#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/Workers.h"

namespace {

// Each slot from its own index alone, as the frame's phases do.
std::vector<double> Fill(int threads, size_t count, size_t grain) {
    engine::Workers& workers = engine::Workers::Get();
    workers.SetThreads(threads);
    std::vector<double> out(count, -1.0);
    std::vector<std::atomic<int>> visits(count);
    std::atomic<bool> badWorker{false};
    workers.ParallelFor(count, grain, [&](size_t begin, size_t end, int worker) {
        if (worker < 0 || worker >= workers.threads()) badWorker = true;
        for (size_t i = begin; i < end; ++i) {
            out[i] = std::sin(static_cast<double>(i)) * 3.0;
            visits[i].fetch_add(1);
        }
    });
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(visits[i].load(), 1) << "item " << i << " with " << threads << " threads";
    EXPECT_FALSE(badWorker);
    return out;
}

TEST(WorkersTest, EveryItemOnceAndTheSameResultForAnyThreadCount) {
    struct Case {
        size_t count, grain;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{7, 64}, Case{1000, 1}, Case{10007, 64}, Case{5, 0}}) {
        const std::vector<double> one = Fill(1, c.count, c.grain);
        EXPECT_EQ(Fill(2, c.count, c.grain), one) << c.count;
        EXPECT_EQ(Fill(8, c.count, c.grain), one) << c.count;
    }
    engine::Workers::Get().SetThreads(1);
}

TEST(WorkersTest, OneThreadRunsOnTheCaller) {
    engine::Workers& workers = engine::Workers::Get();
    workers.SetThreads(1);
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    workers.ParallelFor(100, 1,
                        [&](size_t, size_t, int) { elsewhere |= std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

TEST(WorkersTest, ANestedPhaseRunsInlineAndManyPhasesInARowFinish) {
    engine::Workers& workers = engine::Workers::Get();
    workers.SetThreads(4);
    std::atomic<long> total{0};
    for (int round = 0; round < 200; ++round)
        workers.ParallelFor(64, 4, [&](size_t begin, size_t end, int) {
            for (size_t i = begin; i < end; ++i)
                workers.ParallelFor(3, 1,
                                    [&](size_t b, size_t e, int) { total += static_cast<long>(e - b); });
        });
    EXPECT_EQ(total.load(), 200L * 64 * 3);
    workers.SetThreads(0);
    EXPECT_GE(workers.threads(), 1);
    workers.SetThreads(1);
}

} // namespace
