/*
 * Defines a coroutine type that is driven from outside through its handle. Each awaiter records in
 * the promise what the routine waits for and then suspends, leaving wait and seconds for the
 * holder of the handle to read before resuming. A Routine owns the coroutine frame until Release
 * passes it on.
 */
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// A resumable routine: a coroutine that returns Routine and waits with `co_await Seconds{0.5f}`
// (scaled time), `co_await RealSeconds{1}` (unscaled) or `co_await NextFrame{}`.
// Started with Behaviour::StartCoroutine; it never resumes once its object is gone.
class Routine {
  public:
    struct promise_type {
        enum class Wait { None, Scaled, Unscaled, Frame };
        Wait wait = Wait::None;
        float seconds = 0.0f;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Calling a routine only creates its frame; the body does not start until the first
        // resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so the handle can still be asked whether it
        // is done. Its owner must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // The caller takes over destroying the frame, since the destructor here then finds an empty
    // handle.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

struct Seconds {
    float value;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Scaled;
        h.promise().seconds = value;
    }
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float value;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Unscaled;
        h.promise().seconds = value;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        // Leaves seconds as an earlier wait set it, so that field means nothing for a Frame wait.
        h.promise().wait = Routine::promise_type::Wait::Frame;
    }
    void await_resume() const noexcept {}
};

} // namespace engine
