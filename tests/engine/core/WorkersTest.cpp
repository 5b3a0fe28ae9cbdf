/*
 * Checks that a parallel loop hands out each item exactly once, gives the same result for any
 * tested thread count and cuts its range into a sensible number of pieces. The pool is one shared
 * object, so each test sets the thread count it needs and ends, or has its caller end, with a
 * single thread. Callbacks may run at the same time, so what they share is atomic or under a
 * mutex, and results are read after ParallelFor returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Workers.h"

namespace {

// Each slot from its own index alone, as the frame's phases do.
std::vector<double> Fill(int threads, size_t count, size_t grain) {
    engine::Workers& workers = engine::Workers::Get();
    workers.SetThreads(threads);
    std::vector<double> out(count, -1.0);
    // Atomic, because an item wrongly handed out twice could be counted by two threads at once.
    std::vector<std::atomic<int>> visits(count);
    std::atomic<bool> badWorker{false};
    workers.ParallelFor(count, grain, [&](size_t begin, size_t end, int worker) {
        if (worker < 0 || worker >= workers.threads()) badWorker = true;
        for (size_t i = begin; i < end; ++i) {
            // The value depends on the index alone, with no running sum whose order could vary, so
            // results can be compared for exact equality.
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
    // The edge cases are no items at all, fewer items than the grain, and a grain of zero.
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
    // A plain bool is enough as long as the claim under test holds, since then no other thread
    // writes it.
    bool elsewhere = false;
    workers.ParallelFor(100, 1,
                        [&](size_t, size_t, int) { elsewhere |= std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

TEST(WorkersTest, ANestedPhaseRunsInlineAsItsWorkerAndManyPhasesInARowFinish) {
    engine::Workers& workers = engine::Workers::Get();
    workers.SetThreads(4);
    std::atomic<long> total{0};
    std::atomic<bool> wrongWorker{false};
    for (int round = 0; round < 200; ++round)
        workers.ParallelFor(64, 4, [&](size_t begin, size_t end, int worker) {
            if (engine::Workers::CurrentWorker() != worker) wrongWorker = true;
            for (size_t i = begin; i < end; ++i)
                workers.ParallelFor(3, 1, [&](size_t b, size_t e, int inner) {
                    // Per-worker scratch stays the outer range's own.
                    if (inner != worker) wrongWorker = true;
                    total += static_cast<long>(e - b);
                });
        });
    // 200 rounds of 64 items with 3 inner items each make 38400, so a lost or repeated range at
    // either level shows in the sum.
    EXPECT_EQ(total.load(), 200L * 64 * 3);
    EXPECT_FALSE(wrongWorker);
    // Outside any phase the calling thread counts as worker 0.
    EXPECT_EQ(engine::Workers::CurrentWorker(), 0);
    // Zero is accepted as a request and still leaves at least one thread.
    workers.SetThreads(0);
    EXPECT_GE(workers.threads(), 1);
    workers.SetThreads(1);
}

// A phase of a few of its smallest ranges still reaches every thread, and a large one is cut into a
// bounded number of ranges however small its grain.
TEST(WorkersTest, RangesShrinkSoThatEveryThreadGetsWork) {
    engine::Workers& workers = engine::Workers::Get();
    workers.SetThreads(8);
    for (size_t count : {1000u, 10000u}) {
        std::mutex mutex;
        std::vector<size_t> sizes;
        workers.ParallelFor(count, 16, [&](size_t begin, size_t end, int) {
            std::lock_guard lock(mutex);
            sizes.push_back(end - begin);
        });
        // Ranges of exactly 16 would cut 1000 items into 63, so at least 32 ranges means the early
        // ones must not be much larger than the grain.
        EXPECT_GE(sizes.size(), 8u * 4u) << count;
        EXPECT_LE(sizes.size(), 8u * engine::Workers::kRangesPerThread) << count;
        // Only the range at the end may fall below the grain.
        EXPECT_LE(std::count_if(sizes.begin(), sizes.end(), [](size_t s) { return s < 16; }), 1) << count;
    }
    workers.SetThreads(1);
}

} // namespace
