#include "engine/core/Workers.h"

#include <algorithm>

namespace engine {

namespace {
thread_local bool tInPhase = false;
thread_local int tWorker = 0;
} // namespace

int Workers::CurrentWorker() {
    return tWorker;
}

size_t Workers::RangeSize(size_t count, size_t grain) const {
    const size_t ranges = static_cast<size_t>(threads_) * kRangesPerThread;
    return std::max(std::max<size_t>(grain, 1), (count + ranges - 1) / ranges);
}

Workers& Workers::Get() {
    static Workers workers;
    return workers;
}

Workers::Workers() = default;

Workers::~Workers() {
    Stop();
}

void Workers::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : pool_)
        thread.join();
    pool_.clear();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void Workers::SetThreads(int count) {
    std::lock_guard run(runMutex_);
    if (count <= 0) count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (count == threads_) return;
    Stop();
    threads_ = count;
    pool_.reserve(static_cast<size_t>(count - 1));
    for (int worker = 1; worker < count; ++worker)
        pool_.emplace_back([this, worker, seen = generation_] { Loop(worker, seen); });
}

void Workers::Drain(int worker) {
    const bool outer = tInPhase;
    tInPhase = true;
    tWorker = worker;
    for (;;) {
        const size_t begin = next_.fetch_add(grain_, std::memory_order_relaxed);
        if (begin >= count_) break;
        call_(ctx_, begin, std::min(count_, begin + grain_), worker);
    }
    tInPhase = outer;
    if (!outer) tWorker = 0;
}

void Workers::Loop(int worker, uint64_t seen) {
    for (;;) {
        // The phases of one frame come close together: a short watch before sleeping catches the next.
        for (int i = 0; i < kWatchSpins && published_.load(std::memory_order_acquire) == seen; ++i)
            std::this_thread::yield();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            // A thread that wakes after its phase has closed takes no part in it: the caller never waits
            // for a thread the machine has not yet given a core.
            if (!open_) continue;
            ++active_;
        }
        Drain(worker);
        bool last = false;
        {
            std::lock_guard lock(mutex_);
            last = --active_ == 0;
        }
        if (last) done_.notify_one();
    }
}

void Workers::Run(size_t count, size_t grain, Call call, void* ctx) {
    if (tInPhase || threads_ == 1 || count <= grain) {
        // Inline, in one range: a nested phase keeps the worker of the range it runs in.
        const bool outer = tInPhase;
        tInPhase = true;
        call(ctx, 0, count, tWorker);
        tInPhase = outer;
        return;
    }
    grain = RangeSize(count, grain);
    std::lock_guard run(runMutex_);
    {
        std::lock_guard lock(mutex_);
        call_ = call;
        ctx_ = ctx;
        count_ = count;
        grain_ = grain;
        next_.store(0, std::memory_order_relaxed);
        open_ = true;
        ++generation_;
        published_.store(generation_, std::memory_order_release);
    }
    wake_.notify_all();
    Drain(0);
    // Every range is taken once the caller's drain ends; wait only for the threads still running one.
    std::unique_lock lock(mutex_);
    open_ = false;
    done_.wait(lock, [&] { return active_ == 0; });
}

} // namespace engine
