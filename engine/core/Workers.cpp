#include "engine/core/Workers.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
thread_local bool tInPhase = false;
thread_local int tWorker = 0;

// Yields until done() or the watch is over; true when done() held.
template <class Done> bool Watch(Done done, int microseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(microseconds);
    for (int i = 0;; ++i) {
        if (done()) return true;
        if ((i & 15) == 15 && Clock::now() >= until) return false;
        std::this_thread::yield();
    }
}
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
        uint64_t next = seen;
        const auto moved = [&] { return (next = published_.load(std::memory_order_acquire)) != seen; };
        if (!Watch(moved, kWatchMicroseconds)) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            next = generation_;
        }
        seen = next;
        // Counted first, then checked: a caller closing the phase either waits for this thread or this
        // thread finds the phase closed (a thread that comes late takes no part in it).
        active_.fetch_add(1);
        if (open_.load() == seen) Drain(worker);
        if (active_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // Under the lock, so that a caller between its test and its sleep cannot miss it.
            std::lock_guard lock(mutex_);
            done_.notify_one();
        }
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
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        call_ = call;
        ctx_ = ctx;
        count_ = count;
        grain_ = grain;
        next_.store(0, std::memory_order_relaxed);
        generation = ++generation_;
    }
    open_.store(generation);
    published_.store(generation, std::memory_order_release);
    wake_.notify_all();
    Drain(0);
    // Every range is taken once the caller's drain ends; wait only for the threads still running one.
    open_.store(0);
    auto finished = [&] { return active_.load(std::memory_order_acquire) == 0; };
    if (Watch(finished, kWatchMicroseconds)) return;
    std::unique_lock lock(mutex_);
    done_.wait(lock, finished);
}

} // namespace engine
