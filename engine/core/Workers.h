#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The pool of threads that runs the frame's parallel phases. A phase hands out index ranges; each range
// writes only its own items' slots, so which thread takes which range never changes the result, and one
// thread (the caller alone) gives the same result as eight.
class Workers {
  public:
    static Workers& Get();

    // 0 takes the machine's cores; 1 runs every phase on the calling thread. Waits for a running phase.
    void SetThreads(int count);
    int threads() const { return threads_; }
    // The calling thread's `worker` inside a phase; 0 outside one (the calling thread of a phase is 0).
    static int CurrentWorker();
    static constexpr size_t kRangesPerThread = 16;

    // Calls fn(begin, end, worker) over [0, count) and returns when all ranges are done; `worker` is 0 to
    // threads() - 1, one per thread at a time, for per-thread scratch. `grain` is the smallest range worth
    // handing out; above it ranges shrink towards count / (threads × kRangesPerThread), so that every
    // thread gets work and a slow range at the end holds the others up little. Called from inside a phase
    // it runs the whole range inline, as the calling thread's worker.
    template <class F> void ParallelFor(size_t count, size_t grain, F&& fn) {
        if (count == 0) return;
        auto call = [](void* ctx, size_t begin, size_t end, int worker) {
            (*static_cast<F*>(ctx))(begin, end, worker);
        };
        Run(count, grain == 0 ? 1 : grain, call, &fn);
    }

    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

  private:
    using Call = void (*)(void*, size_t, size_t, int);

    Workers();
    ~Workers();
    void Run(size_t count, size_t grain, Call call, void* ctx);
    size_t RangeSize(size_t count, size_t grain) const;
    void Drain(int worker);
    void Loop(int worker, uint64_t seen);
    void Stop();

    int threads_ = 1;
    std::vector<std::thread> pool_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    uint64_t generation_ = 0;            // guarded by mutex_
    std::atomic<uint64_t> published_{0}; // generation_, for the watch before sleeping
    // How long a pool thread watches for the next phase, and the caller for the last ranges to end,
    // before sleeping: a sleep and its wake cost tens of microseconds, more than most gaps in a frame.
    static constexpr int kWatchMicroseconds = 400;
    bool stopping_ = false;         // guarded by mutex_
    std::atomic<uint64_t> open_{0}; // the generation of the phase that takes threads, 0 once closed
    std::atomic<int> active_{0};    // pool threads inside the current phase or checking whether to join it
    // The current phase; written before generation_ moves, read after.
    Call call_ = nullptr;
    void* ctx_ = nullptr;
    size_t count_ = 0;
    size_t grain_ = 1;
    std::atomic<size_t> next_{0};
    std::mutex runMutex_; // one phase at a time
};

} // namespace engine
